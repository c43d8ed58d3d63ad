#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

class Skeleton;

// A bone of a skeleton instance. The local values are what animations and code write; the world
// values (skeleton space) are recomputed from them by Skeleton::UpdateWorldTransform.
class Bone {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    const BoneData& data() const { return *_data; }
    const std::string& name() const { return _data->name; }
    Bone* parent() const { return _parent; }
    Skeleton& skeleton() const { return *_skeleton; }

    // Local pose, in the parent bone's space.
    float x = 0, y = 0;
    float rotation = 0;  // degrees
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;

    // World pose in skeleton space: the matrix [a b; c d] and the origin.
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;

    void SetToSetupPose();
    // Computes the world pose from the local one and the parent's world pose.
    void UpdateWorldTransform();

    // Skeleton space <-> this bone's own space.
    Vector2 WorldToLocal(Vector2 world) const;
    Vector2 LocalToWorld(Vector2 local) const;
    // Skeleton space -> the space this bone's x and y live in (its parent's, or the skeleton's
    // root space). Setting x, y to the result puts the bone's origin at that point.
    Vector2 WorldToParent(Vector2 world) const;
    // Direction of the bone's x axis in skeleton space, in degrees.
    float WorldRotationX() const;
    float WorldScaleX() const;
    float WorldScaleY() const;

private:
    const BoneData* _data;
    Skeleton* _skeleton;
    Bone* _parent;
};

}  // namespace Engine
