#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Skeleton;

// A named event of the skeleton file with its default values.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One firing of an event key. Points into the skeleton data, which outlives every notification.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string_view stringValue;

    std::string_view name() const { return data != nullptr ? std::string_view(data->name) : std::string_view(); }
};

enum class ECurveType : uint8_t { Linear, Stepped, Bezier };

// One Bézier segment of one value, prepared at load so that evaluating it costs a table lookup
// and about one Newton step instead of a full solve of the cubic: the segment's time as a cubic
// in the curve parameter (relative to its first key), the parameter at even steps of time for a
// first guess, and the value as a cubic.
struct BezierSegment {
    static constexpr int STEPS = 32;
    // Doubles throughout, so the few steps of an evaluation need no conversions between them.
    double t0 = 0;
    double stepsPerSecond = 0;              // STEPS over the segment's length
    double x1 = 0, x2 = 0, x3 = 0;          // time - t0 = ((x3 s + x2) s + x1) s
    double v0 = 0, v1 = 0, v2 = 0, v3 = 0;  // value = ((v3 s + v2) s + v1) s + v0
    double s[STEPS + 1] = {};               // the curve parameter at t0 + k / stepsPerSecond
    // Bit k: between steps k and k + 1 the curve bends too sharply for a single Newton step
    // (handles on the keys make its time stand still at an end), so it is solved to the end.
    std::uint32_t bentSteps = 0;
    bool sameTimeAsPrevious = false;  // the previous value's time handles: one solve serves both

    // The curve parameter at `time` (within the segment), close to the exact one.
    inline double Parameter(float time) const;
    float ValueAt(double p) const { return static_cast<float>(((v3 * p + v2) * p + v1) * p + v0); }
};

// Keys of one or more numbers over time, with a curve per segment (from a key to the next). Bézier
// handles are kept in absolute time and value, so both file layouts evaluate alike.
struct CurveTimeline {
    int valueCount = 1;
    std::vector<float> times;
    std::vector<float> values;            // times.size() * valueCount
    std::vector<ECurveType> curves;       // one per key; the last key's is unused
    std::vector<float> beziers;           // per key and value: cx1, cy1, cx2, cy2
    std::vector<BezierSegment> segments;  // per key and value, built from the above by Prepare

    // Builds `segments`; the loader calls it once the keys are in. Until then Bézier segments are
    // solved exactly on every evaluation.
    void Prepare();
    // Writes the values at `time` into out[0..valueCount). False (and nothing written) before
    // the first key: the caller falls back to the setup pose.
    bool Evaluate(float time, float* out) const;
};

// The curve parameter at which a cubic Bézier's time, from t0 through the handles cx1 and cx2 to t1,
// reaches `time`, solved to double precision. The handles must lie within [t0, t1].
double SolveBezierTime(double t0, double cx1, double cx2, double t1, double time);

// Which property of a bone a bone timeline drives.
enum class EBoneProperty : uint8_t {
    Rotate,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Shear,
    ShearX,
    ShearY
};

struct BoneTimeline {
    int bone = 0;
    EBoneProperty property = EBoneProperty::Rotate;
    CurveTimeline curve;
};

enum class EColorChannels : uint8_t { Rgba, Rgb, Alpha };

struct SlotColorTimeline {
    int slot = 0;
    EColorChannels channels = EColorChannels::Rgba;
    CurveTimeline curve;
};

// An empty name empties the slot.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;
};

// Each key holds a full order of slot indices; an empty order means the setup order.
struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;
};

struct EventKey {
    float time = 0;
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One property an animation writes. Used to hand properties back to the setup pose when the
// animation that keyed them is replaced.
enum class EPropertyKind : uint8_t {
    BoneX,
    BoneY,
    BoneRotation,
    BoneScaleX,
    BoneScaleY,
    BoneShearX,
    BoneShearY,
    SlotAttachment,
    SlotColor,
    DrawOrder
};

struct PropertyKey {
    EPropertyKind kind = EPropertyKind::BoneX;
    int index = 0;
    friend bool operator==(const PropertyKey&, const PropertyKey&) = default;
};

class Animation {
public:
    std::string name;
    // Largest key time over all timelines, those the runtime reads past included.
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::vector<DrawOrderTimeline> drawOrderTimelines;
    std::vector<EventKey> events;  // sorted by time
    std::vector<PropertyKey> keyed;

    // Poses the properties this animation keys at `time` (in animation time, 0..duration).
    // Properties it does not key are left alone, so values written by code persist.
    void Apply(Skeleton& skeleton, float time) const;
    // Fills `keyed` from the timelines; the loader calls it once.
    void CollectKeyedProperties();

    // The animation of an emptied track: keys nothing, lasts 0 s.
    static const Animation& Empty();
    static constexpr std::string_view EMPTY_NAME = "<empty>";
};

// Puts one property back to the skeleton's setup value.
void ResetPropertyToSetup(Skeleton& skeleton, const PropertyKey& key);

}  // namespace Engine
