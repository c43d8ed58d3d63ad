/*
 * Plays keyed animation onto a skeleton. Animation::Apply finds each timeline's value at a time
 * and writes it over the setup pose, so the result depends on the time and not on the previous
 * pose of those properties. Curve values come from EvaluateCurve, which uses the tables
 * CurveTimeline::Prepare builds for Bezier segments and solves from scratch when they are absent.
 * Prepare must run again after keys or handles change. CollectKeyedProperties lists what an
 * animation touches, in the form ResetPropertyToSetup takes to undo it.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace Engine {

namespace {

double CubicBezier(double p0, double p1, double p2, double p3, double s) {
    const double u = 1.0 - s;
    return u * u * u * p0 + 3.0 * u * u * s * p1 + 3.0 * u * s * s * p2 + s * s * s * p3;
}

// Newton's method on the time cubic in power form (relative to the segment's start), from `p`,
// inside the bracket [lo, hi] that holds the answer, until a step moves less than `done`.
[[gnu::noinline]] double SolveFrom(double x1, double x2, double x3, double tau, double p, double lo, double hi,
                                   double done) {
    // The cap ends the loop even if rounding keeps the steps from shrinking below done.
    for (int i = 0; i < 64; ++i) {
        const double err = ((x3 * p + x2) * p + x1) * p - tau;
        if (err == 0) break;
        // Time rises with the parameter, so a positive error means p is too far along and becomes
        // the new upper bound. The bracket tightens on each pass, whichever kind of step follows.
        if (err > 0) {
            hi = p;
        } else {
            lo = p;
        }
        const double slope = (3.0 * x3 * p + 2.0 * x2) * p + x1;
        // A flat or falling slope gives Newton no usable direction; -1 lies outside the bracket,
        // as lo is at least 0, and so forces the halving below.
        const double next = slope > 0 ? p - err / slope : -1.0;
        if (next >= lo && next <= hi) {
            const double step = next - p;
            p = next;
            if (std::fabs(step) < done) break;
        } else {
            // Halving gets closer even where Newton would jump out of the bracket, as it can near
            // a flat stretch of the curve.
            p = 0.5 * (lo + hi);
            if (hi - lo < done) break;
        }
    }
    return p;
}

// A step of the table where the time's slope changes by less than this factor is straight enough
// for one Newton step from the straight-line guess to land within about 1e-7 of the answer.
constexpr double STRAIGHT_ENOUGH = 1.1;
// Where a bent step is solved to: far below float precision for any value a skeleton holds.
constexpr double BENT_DONE = 1e-6;
// A table entry is only a first guess (and a bracket) for the steps above: a Newton step that
// small leaves an error about its square, below the float that holds it.
constexpr double TABLE_DONE = 3e-5;

// Index of the last key at or before `time`, -1 before the first.
inline int KeyAt(const std::vector<float>& times, float time) {
    // Timelines mostly hold a handful of keys: walking them beats halving.
    const size_t n = times.size();
    // Both branches need ascending times and agree on ties, returning the last of equal keys. With
    // times 0, 0.5, 1, a time of 0.5 gives 1, and 0.7 gives 1 too.
    if (n <= 8) {
        size_t i = 0;
        while (i < n && times[i] <= time) ++i;
        return static_cast<int>(i) - 1;
    }
    // Finds the first key later than the time, so the one before it is the answer; if none is
    // later, that is the last key.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

// Changes the attachment by name, and returns early when the slot already shows it, so holding a
// key costs no lookup per frame. An empty name clears the slot.
void SetSlotAttachment(Skeleton& sk, Slot& slot, std::string_view name) {
    const std::string_view current = slot.attachment != nullptr ? std::string_view(slot.attachment->name) : "";
    if (current == name) return;
    slot.attachment = name.empty() ? nullptr : sk.GetAttachment(slot.data().index, name);
}

}  // namespace

double SolveBezierTime(double t0, double cx1, double cx2, double t1, double time) {
    // A segment without length has no inside; parameter 1 selects its end value and avoids
    // dividing by zero.
    if (t1 <= t0) return 1.0;
    const double length = t1 - t0, c1 = cx1 - t0, c2 = cx2 - t0;
    // Times outside the segment are pulled to its ends, so the answer stays within the 0 to 1
    // bracket.
    const double tau = std::clamp(time - t0, 0.0, length);
    // The first three arguments are the time cubic's power-form factors. For t0 = 1, handles at 2
    // and 3 and t1 = 4 they are 3, 0 and 0, so time runs evenly; at 2.5, tau is 1.5 and the first
    // guess 1.5 / 3 = 0.5 is already exact.
    return SolveFrom(3.0 * c1, 3.0 * (c2 - 2.0 * c1), length - 3.0 * c2 + 3.0 * c1, tau, tau / length, 0.0, 1.0, 1e-12);
}

// Turns a time into the curve parameter. Table entry s[k] holds the parameter at k equal time
// steps from the start, so the step holding the time gives both a bracket and a straight-line
// guess.
double BezierSegment::Parameter(float time) const {
    const double tau = static_cast<double>(time) - t0;
    const double at = tau * stepsPerSecond;
    // Capped at STEPS - 1 because s[k + 1] is read next. At the very end of the segment the
    // fraction becomes 1 and the guess is the last entry.
    const int k = std::clamp(static_cast<int>(at), 0, STEPS - 1);
    const double lo = s[k], hi = s[k + 1];
    const double p = lo + (hi - lo) * std::clamp(at - k, 0.0, 1.0);
    if ((bentSteps >> k) & 1u) [[unlikely]]
        return SolveFrom(x1, x2, x3, tau, p, lo, hi, BENT_DONE);
    // A single Newton step is enough here. The slope needs no check before the division, since
    // Prepare marks a step as bent unless its slope is positive at both ends and in the middle.
    const double err = ((x3 * p + x2) * p + x1) * p - tau;
    const double slope = (3.0 * x3 * p + 2.0 * x2) * p + x1;
    return std::clamp(p - err / slope, lo, hi);
}

// Builds one BezierSegment per key and component, indexed like values: key * valueCount +
// component. Entries for other curve types and for the last key stay at their defaults, so the
// indices line up and the total can be compared in EvaluateCurve.
void CurveTimeline::Prepare() {
    const size_t n = times.size();
    const size_t vc = static_cast<size_t>(valueCount);
    // Old entries must be replaced, not reused: the code below only adds bits to bentSteps and
    // starts solving at s[1].
    segments.assign(n * vc, BezierSegment{});
    // Written as i + 1 < n because n - 1 would wrap round to a huge number for a timeline without
    // keys.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (curves[i] != ECurveType::Bezier) continue;
        const double t0 = times[i], t1 = times[i + 1];
        for (size_t j = 0; j < vc; ++j) {
            // Four floats per component: first handle's time and value, then the second's. Key 1,
            // component 1 of a two-value curve starts at (1 * 2 + 1) * 4 = 12.
            const float* bz = &beziers[(i * vc + j) * 4];
            BezierSegment& seg = segments[i * vc + j];
            const double c1 = bz[0] - t0, c2 = bz[2] - t0, length = t1 - t0;
            seg.t0 = times[i];
            seg.stepsPerSecond = length > 0 ? BezierSegment::STEPS / length : 0.0;
            seg.x1 = 3.0 * c1;
            seg.x2 = 3.0 * (c2 - 2.0 * c1);
            seg.x3 = length - 3.0 * c2 + 3.0 * c1;
            const double v0 = values[i * vc + j], v1 = values[(i + 1) * vc + j];
            const double h1 = bz[1], h2 = bz[3];
            // The value cubic goes into power form as well, but keeps its absolute start v0, while
            // the time cubic is relative to t0.
            seg.v0 = v0;
            seg.v1 = 3.0 * (h1 - v0);
            seg.v2 = 3.0 * (h2 - 2.0 * h1 + v0);
            seg.v3 = v1 - 3.0 * h2 + 3.0 * h1 - v0;
            // Looks four floats back at the previous component's handle times. The test on j comes
            // first, as component 0 would otherwise compare itself with another key or read before
            // the array.
            seg.sameTimeAsPrevious = j > 0 && bz[0] == bz[-4] && bz[2] == bz[-2];
            if (length <= 0) {
                std::fill(std::begin(seg.s), std::end(seg.s), 1.0);
                continue;
            }
            // Equal handle times make the time cubic the same, so its table is copied. The
            // previous component is already filled, whether solved or copied itself.
            if (seg.sameTimeAsPrevious) {
                const BezierSegment& shared = segments[i * vc + j - 1];
                std::copy(std::begin(shared.s), std::end(shared.s), seg.s);
                seg.bentSteps = shared.bentSteps;
                continue;
            }
            // Each step starts from the last ones' answers carried on (the time rises with the
            // parameter), so one or two Newton steps finish it.
            double p0 = 0, p1 = 0, p2 = 0;  // the answers two, one and zero steps back
            for (int k = 1; k <= BezierSegment::STEPS; ++k) {
                const double tau = length * k / BezierSegment::STEPS;
                // Carries the last answers on, in a straight line at first and then along a
                // parabola: after 0, 0.1 and 0.22 the guess is 0.66 - 0.3 + 0 = 0.36. The clamp
                // keeps it inside the bracket handed to SolveFrom.
                const double guess = std::clamp(k < 3 ? 2.0 * p2 - p1 : 3.0 * p2 - 3.0 * p1 + p0, p2, 1.0);
                // The last entry is set to exactly 1 rather than solved, so the segment ends on
                // its end value.
                const double p =
                    k < BezierSegment::STEPS ? SolveFrom(seg.x1, seg.x2, seg.x3, tau, guess, p2, 1.0, TABLE_DONE) : 1.0;
                p0 = p1;
                p1 = p2;
                p2 = p;
                seg.s[k] = p;
            }
            auto slope = [&seg](double p) { return (3.0 * seg.x3 * p + 2.0 * seg.x2) * p + seg.x1; };
            for (int k = 0; k < BezierSegment::STEPS; ++k) {
                // The slope is a parabola in p, so it is sampled in the middle as well as at the
                // ends, where a dip or bulge would not show.
                const double a = slope(seg.s[k]), b = slope(0.5 * (seg.s[k] + seg.s[k + 1])), c = slope(seg.s[k + 1]);
                const double low = std::min({a, b, c}), high = std::max({a, b, c});
                // Slopes of 2.0, 2.05 and 2.1 pass, as 2.1 is below 2.2; 2.0 to 2.5 is bent. Each
                // step owns one bit, so STEPS must not exceed the 32 bits of the mask.
                if (!(low > 0 && high <= low * STRAIGHT_ENOUGH)) seg.bentSteps |= 1u << k;
            }
        }
    }
}

namespace {

// Inlined into the pose loops below: the values stay in registers on their way to the bones.
[[gnu::always_inline]] inline bool EvaluateCurve(const CurveTimeline& curve, float time, float* out) {
    const auto& times = curve.times;
    const auto& values = curve.values;
    const auto& curves = curve.curves;
    const auto& beziers = curve.beziers;
    const auto& segments = curve.segments;
    const size_t n = times.size();
    // Leaves out untouched before the first key, so callers must test the result before they use
    // the values.
    if (n == 0 || time < times[0]) return false;
    const size_t vc = static_cast<size_t>(curve.valueCount);
    // From the last key on its values are held. Past this point the time lies before the last key,
    // so key i + 1 exists.
    if (time >= times[n - 1]) {
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>((n - 1) * vc), vc, out);
        return true;
    }
    const size_t i = static_cast<size_t>(KeyAt(times, time));
    const float* v0 = &values[i * vc];
    const float* v1 = &values[(i + 1) * vc];
    const float t0 = times[i], t1 = times[i + 1];
    switch (curves[i]) {
        case ECurveType::Stepped:
            std::copy_n(v0, vc, out);
            break;
        case ECurveType::Linear: {
            // For keys at 1 and 3, a time of 1.5 gives (1.5 - 1) / (3 - 1) = 0.25.
            const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
            for (size_t j = 0; j < vc; ++j) out[j] = v0[j] + (v1[j] - v0[j]) * f;
            break;
        }
        case ECurveType::Bezier:
            // The count is the only sign that Prepare has run. Editing handles without changing
            // the number of keys passes this test and plays the old curve.
            if (segments.size() == n * vc) {
                double s = 0;
                for (size_t j = 0; j < vc; ++j) {
                    const BezierSegment& seg = segments[i * vc + j];
                    // Keeps s from the previous component when both share handle times, so a
                    // two-value curve with matching handles solves for the time once.
                    if (!seg.sameTimeAsPrevious) s = seg.Parameter(time);
                    out[j] = seg.ValueAt(s);
                }
                break;
            }
            // Slower path for curves without tables: the parameter is solved afresh for each
            // component on each call.
            for (size_t j = 0; j < vc; ++j) {
                const float* bz = &beziers[(i * vc + j) * 4];
                const double s = SolveBezierTime(t0, bz[0], bz[2], t1, time);
                out[j] = static_cast<float>(CubicBezier(v0[j], bz[1], bz[3], v1[j], s));
            }
            break;
    }
    return true;
}

}  // namespace

bool CurveTimeline::Evaluate(float time, float* out) const { return EvaluateCurve(*this, time, out); }

// Timelines run in stored order and each write replaces the property, so the last of two timelines
// on one property wins. Bone and slot indices are used unchecked and must belong to this skeleton.
void Animation::Apply(Skeleton& sk, float time) const {
    for (const BoneTimeline& tl : boneTimelines) {
        Bone& bone = sk.bones()[static_cast<size_t>(tl.bone)];
        const BoneData& setup = bone.data();
        // Room for two values: a bone curve with a larger valueCount would write past the end.
        float v[2] = {0, 0};
        const bool keyed = EvaluateCurve(tl.curve, time, v);
        // Before the first key the property shows its setup value.
        switch (tl.property) {
            case EBoneProperty::Rotate:
                // Keys are offsets from the setup pose: setup 10 with a key of 30 shows 40, and
                // applying it twice still shows 40.
                bone.rotation = setup.rotation + (keyed ? v[0] : 0);
                break;
            case EBoneProperty::Translate:
                bone.x = setup.x + (keyed ? v[0] : 0);
                bone.y = setup.y + (keyed ? v[1] : 0);
                break;
            case EBoneProperty::TranslateX:
                bone.x = setup.x + (keyed ? v[0] : 0);
                break;
            case EBoneProperty::TranslateY:
                bone.y = setup.y + (keyed ? v[0] : 0);
                break;
            case EBoneProperty::Scale:
                // Scale keys multiply the setup, so the neutral value is 1, not 0: setup 0.5 with
                // a key of 2 gives 1.
                bone.scaleX = setup.scaleX * (keyed ? v[0] : 1);
                bone.scaleY = setup.scaleY * (keyed ? v[1] : 1);
                break;
            case EBoneProperty::ScaleX:
                bone.scaleX = setup.scaleX * (keyed ? v[0] : 1);
                break;
            case EBoneProperty::ScaleY:
                bone.scaleY = setup.scaleY * (keyed ? v[0] : 1);
                break;
            case EBoneProperty::Shear:
                bone.shearX = setup.shearX + (keyed ? v[0] : 0);
                bone.shearY = setup.shearY + (keyed ? v[1] : 0);
                break;
            case EBoneProperty::ShearX:
                bone.shearX = setup.shearX + (keyed ? v[0] : 0);
                break;
            case EBoneProperty::ShearY:
                bone.shearY = setup.shearY + (keyed ? v[0] : 0);
                break;
        }
    }

    for (const SlotColorTimeline& tl : colorTimelines) {
        Slot& slot = sk.slots()[static_cast<size_t>(tl.slot)];
        const Color& setup = slot.data().color;
        // Left unset, since it is read only when keyed is true.
        float v[4];
        const bool keyed = EvaluateCurve(tl.curve, time, v);
        switch (tl.channels) {
            case EColorChannels::Rgba:
                // Colour keys replace the setup colour, unlike bone keys, which are relative to
                // it.
                slot.color = keyed ? Color(v[0], v[1], v[2], v[3]) : setup;
                break;
            case EColorChannels::Rgb:
                // Alpha is left alone, so a separate Alpha timeline on the same slot can run
                // beside this one.
                slot.color.r = keyed ? v[0] : setup.r;
                slot.color.g = keyed ? v[1] : setup.g;
                slot.color.b = keyed ? v[2] : setup.b;
                break;
            case EColorChannels::Alpha:
                slot.color.a = keyed ? v[0] : setup.a;
                break;
        }
    }

    for (const AttachmentTimeline& tl : attachmentTimelines) {
        Slot& slot = sk.slots()[static_cast<size_t>(tl.slot)];
        // Names cannot be blended, so the last key at or before the time holds until the next one.
        const int key = KeyAt(tl.times, time);
        SetSlotAttachment(sk, slot,
                          key < 0 ? std::string_view(slot.data().attachmentName)
                                  : std::string_view(tl.names[static_cast<size_t>(key)]));
    }

    for (const DrawOrderTimeline& tl : drawOrderTimelines) {
        const int key = KeyAt(tl.times, time);
        // No key yet, or a key with an empty list, both mean the setup order 0, 1, 2 and so on.
        // Any other list needs an entry for each place in drawOrder.
        const std::vector<int>* order = key < 0 ? nullptr : &tl.orders[static_cast<size_t>(key)];
        for (size_t i = 0; i < sk.drawOrder.size(); ++i)
            sk.drawOrder[i] = (order == nullptr || order->empty()) ? static_cast<int>(i) : (*order)[i];
    }
}

// Lists each touched property once, in the order first met. Starting from an empty list lets it
// run again after timelines change.
void Animation::CollectKeyedProperties() {
    keyed.clear();
    auto add = [this](EPropertyKind kind, int index) {
        const PropertyKey key{kind, index};
        // Translate and TranslateX on one bone both report BoneX, hence the duplicate check.
        if (std::find(keyed.begin(), keyed.end(), key) == keyed.end()) keyed.push_back(key);
    };
    for (const BoneTimeline& tl : boneTimelines) {
        switch (tl.property) {
            case EBoneProperty::Rotate:
                add(EPropertyKind::BoneRotation, tl.bone);
                break;
            case EBoneProperty::Translate:
                add(EPropertyKind::BoneX, tl.bone);
                add(EPropertyKind::BoneY, tl.bone);
                break;
            case EBoneProperty::TranslateX:
                add(EPropertyKind::BoneX, tl.bone);
                break;
            case EBoneProperty::TranslateY:
                add(EPropertyKind::BoneY, tl.bone);
                break;
            case EBoneProperty::Scale:
                add(EPropertyKind::BoneScaleX, tl.bone);
                add(EPropertyKind::BoneScaleY, tl.bone);
                break;
            case EBoneProperty::ScaleX:
                add(EPropertyKind::BoneScaleX, tl.bone);
                break;
            case EBoneProperty::ScaleY:
                add(EPropertyKind::BoneScaleY, tl.bone);
                break;
            case EBoneProperty::Shear:
                add(EPropertyKind::BoneShearX, tl.bone);
                add(EPropertyKind::BoneShearY, tl.bone);
                break;
            case EBoneProperty::ShearX:
                add(EPropertyKind::BoneShearX, tl.bone);
                break;
            case EBoneProperty::ShearY:
                add(EPropertyKind::BoneShearY, tl.bone);
                break;
        }
    }
    // Whichever channels are keyed, the slot's colour counts as one property, so a reset restores
    // alpha too.
    for (const SlotColorTimeline& tl : colorTimelines) add(EPropertyKind::SlotColor, tl.slot);
    for (const AttachmentTimeline& tl : attachmentTimelines) add(EPropertyKind::SlotAttachment, tl.slot);
    // Draw order belongs to the whole skeleton, so the index is a plain 0 and ResetPropertyToSetup
    // does not use it.
    if (!drawOrderTimelines.empty()) add(EPropertyKind::DrawOrder, 0);
}

const Animation& Animation::Empty() {
    // Built on the first call and shared afterwards. It has no timelines, so applying it changes
    // nothing.
    static const Animation empty = [] {
        Animation a;
        a.name = std::string(EMPTY_NAME);
        return a;
    }();
    return empty;
}

// Copies one property back from the setup data. The index means a bone or a slot depending on the
// kind, and is not range-checked.
void ResetPropertyToSetup(Skeleton& sk, const PropertyKey& key) {
    const size_t i = static_cast<size_t>(key.index);
    switch (key.kind) {
        case EPropertyKind::BoneX:
            sk.bones()[i].x = sk.bones()[i].data().x;
            break;
        case EPropertyKind::BoneY:
            sk.bones()[i].y = sk.bones()[i].data().y;
            break;
        case EPropertyKind::BoneRotation:
            sk.bones()[i].rotation = sk.bones()[i].data().rotation;
            break;
        case EPropertyKind::BoneScaleX:
            sk.bones()[i].scaleX = sk.bones()[i].data().scaleX;
            break;
        case EPropertyKind::BoneScaleY:
            sk.bones()[i].scaleY = sk.bones()[i].data().scaleY;
            break;
        case EPropertyKind::BoneShearX:
            sk.bones()[i].shearX = sk.bones()[i].data().shearX;
            break;
        case EPropertyKind::BoneShearY:
            sk.bones()[i].shearY = sk.bones()[i].data().shearY;
            break;
        case EPropertyKind::SlotAttachment: {
            Slot& slot = sk.slots()[i];
            // Goes through the same helper as Apply, so a slot already showing its setup
            // attachment is left as it is.
            SetSlotAttachment(sk, slot, slot.data().attachmentName);
            break;
        }
        case EPropertyKind::SlotColor:
            sk.slots()[i].color = sk.slots()[i].data().color;
            break;
        case EPropertyKind::DrawOrder:
            for (size_t s = 0; s < sk.drawOrder.size(); ++s) sk.drawOrder[s] = static_cast<int>(s);
            break;
    }
}

}  // namespace Engine
