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

// Keys of one or more numbers over time, with a curve per segment (from a key to the next). Bézier
// handles are kept in absolute time and value, so both file layouts evaluate alike.
struct CurveTimeline {
    int valueCount = 1;
    std::vector<float> times;
    std::vector<float> values;       // times.size() * valueCount
    std::vector<ECurveType> curves;  // one per key; the last key's is unused
    std::vector<float> beziers;      // per key and value: cx1, cy1, cx2, cy2

    // Writes the values at `time` into out[0..valueCount). False (and nothing written) before
    // the first key: the caller falls back to the setup pose.
    bool Evaluate(float time, float* out) const;
};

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
