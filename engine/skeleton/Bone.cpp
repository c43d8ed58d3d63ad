/*
 * Turns a bone's local pose into a 2x2 matrix and origin in skeleton space, and maps points
 * through that result. The setup pose fills the local values, and UpdateWorldTransform combines
 * them with the parent's world pose, or with the skeleton's scale and position for a root. Parents
 * must therefore be updated before their children. The conversions read the stored matrix, so they
 * reflect the last update, not later edits to the local values.
 */
#include "engine/skeleton/Bone.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/skeleton/Skeleton.h"

namespace Engine {

// Only the local pose is set here; the world fields keep their defaults until UpdateWorldTransform
// runs. The bone owns none of the three objects it points to.
Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent)
    : _data(&data), _skeleton(&skeleton), _parent(parent) {
    SetToSetupPose();
}

void Bone::SetToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
    shearX = _data->shearX;
    shearY = _data->shearY;
}

void Bone::UpdateWorldTransform() {
    const float rx = (rotation + shearX) * Mathf::Deg2Rad;
    const float cx = std::cos(rx), sx = std::sin(rx);
    float cy = -sx, sy = cx;  // without shear the y axis is the x axis turned a quarter
    // Equal shears also keep the axes square: rotation 30 with both shears 10 puts x at 40 degrees
    // and y at 130.
    if (shearY != shearX) {
        const float ry = (rotation + 90.0f + shearY) * Mathf::Deg2Rad;
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    const float la = cx * scaleX, lb = cy * scaleY;
    const float lc = sx * scaleX, ld = sy * scaleY;
    const Skeleton& sk = *_skeleton;

    if (_parent == nullptr) {
        a = la * sk.scaleX;
        b = lb * sk.scaleX;
        c = lc * sk.scaleY;
        d = ld * sk.scaleY;
        worldX = x * sk.scaleX + sk.x;
        worldY = y * sk.scaleY + sk.y;
        return;
    }

    const Bone& p = *_parent;
    // The origin goes through the parent's full matrix in every inherit mode; the modes below
    // change only the axes.
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;

    // The parent matrix this bone inherits, after dropping what its mode leaves out.
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    switch (_data->inherit) {
        case EBoneInherit::Normal:
            break;
        case EBoneInherit::OnlyTranslation:
            pa = sk.scaleX;
            pb = 0;
            pc = 0;
            pd = sk.scaleY;
            break;
        case EBoneInherit::NoRotationOrReflection: {
            // Keep how much the parent stretches each axis, not where it points.
            pa = std::sqrt(p.a * p.a + p.c * p.c);
            pd = std::sqrt(p.b * p.b + p.d * p.d);
            pb = 0;
            pc = 0;
            break;
        }
        case EBoneInherit::NoScale:
        case EBoneInherit::NoScaleOrReflection: {
            // Keep where the parent points, at unit length.
            const float angle = std::atan2(p.c, p.a);
            const float cs = std::cos(angle), sn = std::sin(angle);
            // A negative determinant means the parent is mirrored. For a parent of [2 0; 0 -3],
            // NoScale yields [1 0; 0 -1] and NoScaleOrReflection [1 0; 0 1].
            const bool mirrored = (p.a * p.d - p.b * p.c) < 0;
            const float flip = (mirrored && _data->inherit == EBoneInherit::NoScale) ? -1.0f : 1.0f;
            pa = cs;
            pc = sn;
            pb = -sn * flip;
            pd = cs * flip;
            break;
        }
    }
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

Vector2 Bone::WorldToLocal(Vector2 world) const {
    const float det = a * d - b * c;
    // A bone flattened to zero scale on an axis has no inverse, so every point maps to its origin.
    if (det == 0) return {0, 0};
    const float dx = world.x - worldX, dy = world.y - worldY;
    return {(dx * d - dy * b) / det, (dy * a - dx * c) / det};
}

Vector2 Bone::LocalToWorld(Vector2 local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
}

Vector2 Bone::WorldToParent(Vector2 world) const {
    if (_parent != nullptr) return _parent->WorldToLocal(world);
    const Skeleton& sk = *_skeleton;
    // A root divides each axis separately, so a zero scale on one leaves the other usable.
    return {sk.scaleX != 0 ? (world.x - sk.x) / sk.scaleX : 0, sk.scaleY != 0 ? (world.y - sk.y) / sk.scaleY : 0};
}

float Bone::WorldRotationX() const { return std::atan2(c, a) * Mathf::Rad2Deg; }
// Being lengths, these scales are never negative, so mirroring doesn't show in them.
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace Engine
