#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace Engine {

namespace {

float CubicBezier(float p0, float p1, float p2, float p3, float s) {
    const float u = 1.0f - s;
    return u * u * u * p0 + 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s * p3;
}

float CubicBezierSlope(float p0, float p1, float p2, float p3, float s) {
    const float u = 1.0f - s;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (p3 - p2);
}

// The curve parameter at which the curve's time reaches `time`. The time handles lie between
// the two keys (the loader clamps them), so the time is monotonic in the parameter: Newton
// steps, falling back to halving whenever a step leaves the bracket.
float SolveBezierTime(float t0, float cx1, float cx2, float t1, float time) {
    if (t1 <= t0) return 1.0f;
    float lo = 0.0f, hi = 1.0f;
    float s = (time - t0) / (t1 - t0);
    for (int i = 0; i < 24; ++i) {
        const float err = CubicBezier(t0, cx1, cx2, t1, s) - time;
        if (std::fabs(err) <= (t1 - t0) * 1e-6f) break;
        if (err > 0) {
            hi = s;
        } else {
            lo = s;
        }
        const float slope = CubicBezierSlope(t0, cx1, cx2, t1, s);
        float nextS = slope != 0.0f ? s - err / slope : -1.0f;
        if (!(nextS > lo && nextS < hi)) nextS = 0.5f * (lo + hi);
        s = nextS;
    }
    return s;
}

// Index of the last key at or before `time`, -1 before the first.
int KeyAt(const std::vector<float>& times, float time) {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(it - times.begin()) - 1;
}

void SetSlotAttachment(Skeleton& sk, Slot& slot, std::string_view name) {
    const std::string_view current = slot.attachment != nullptr ? std::string_view(slot.attachment->name) : "";
    if (current == name) return;
    slot.attachment = name.empty() ? nullptr : sk.GetAttachment(slot.data().index, name);
}

}  // namespace

bool CurveTimeline::Evaluate(float time, float* out) const {
    const size_t n = times.size();
    if (n == 0 || time < times[0]) return false;
    const size_t vc = static_cast<size_t>(valueCount);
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
            const float f = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
            for (size_t j = 0; j < vc; ++j) out[j] = v0[j] + (v1[j] - v0[j]) * f;
            break;
        }
        case ECurveType::Bezier:
            for (size_t j = 0; j < vc; ++j) {
                const float* bz = &beziers[(i * vc + j) * 4];
                const float s = SolveBezierTime(t0, bz[0], bz[2], t1, time);
                out[j] = CubicBezier(v0[j], bz[1], bz[3], v1[j], s);
            }
            break;
    }
    return true;
}

void Animation::Apply(Skeleton& sk, float time) const {
    for (const BoneTimeline& tl : boneTimelines) {
        Bone& bone = sk.bones()[static_cast<size_t>(tl.bone)];
        const BoneData& setup = bone.data();
        float v[2] = {0, 0};
        const bool keyed = tl.curve.Evaluate(time, v);
        // Before the first key the property shows its setup value.
        switch (tl.property) {
            case EBoneProperty::Rotate:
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
        float v[4];
        const bool keyed = tl.curve.Evaluate(time, v);
        switch (tl.channels) {
            case EColorChannels::Rgba:
                slot.color = keyed ? Color(v[0], v[1], v[2], v[3]) : setup;
                break;
            case EColorChannels::Rgb:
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
        const int key = KeyAt(tl.times, time);
        SetSlotAttachment(sk, slot,
                          key < 0 ? std::string_view(slot.data().attachmentName)
                                  : std::string_view(tl.names[static_cast<size_t>(key)]));
    }

    for (const DrawOrderTimeline& tl : drawOrderTimelines) {
        const int key = KeyAt(tl.times, time);
        const std::vector<int>* order = key < 0 ? nullptr : &tl.orders[static_cast<size_t>(key)];
        for (size_t i = 0; i < sk.drawOrder.size(); ++i)
            sk.drawOrder[i] = (order == nullptr || order->empty()) ? static_cast<int>(i) : (*order)[i];
    }
}

void Animation::CollectKeyedProperties() {
    keyed.clear();
    auto add = [this](EPropertyKind kind, int index) {
        const PropertyKey key{kind, index};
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
    for (const SlotColorTimeline& tl : colorTimelines) add(EPropertyKind::SlotColor, tl.slot);
    for (const AttachmentTimeline& tl : attachmentTimelines) add(EPropertyKind::SlotAttachment, tl.slot);
    if (!drawOrderTimelines.empty()) add(EPropertyKind::DrawOrder, 0);
}

const Animation& Animation::Empty() {
    static const Animation empty = [] {
        Animation a;
        a.name = std::string(EMPTY_NAME);
        return a;
    }();
    return empty;
}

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
