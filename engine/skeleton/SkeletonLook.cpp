#include "engine/skeleton/SkeletonLook.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/skeleton/Skeleton.h"

namespace Engine {

namespace {

void RegionCorners(const Bone& bone, const AttachmentData& a, std::vector<Vector2>& out) {
    const float hw = a.width * 0.5f * a.scaleX, hh = a.height * 0.5f * a.scaleY;
    const float r = a.rotation * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (const Vector2& p : local)
        out.push_back(bone.LocalToWorld({a.x + p.x * cs - p.y * sn, a.y + p.x * sn + p.y * cs}));
}

void VertexPositions(const Slot& slot, const AttachmentData& a, std::vector<Vector2>& out) {
    const std::vector<float>& v = a.vertices;
    if (!a.weighted) {
        for (size_t i = 0; i + 1 < v.size(); i += 2) out.push_back(slot.bone().LocalToWorld({v[i], v[i + 1]}));
        return;
    }
    const std::vector<Bone>& bones = slot.bone().skeleton().bones();
    size_t k = 0;
    for (int vertex = 0; vertex < a.vertexCount && k < v.size(); ++vertex) {
        const int count = static_cast<int>(v[k++]);
        Vector2 sum{0, 0};
        for (int j = 0; j < count && k + 3 < v.size(); ++j, k += 4) {
            const Bone& b = bones[static_cast<size_t>(v[k])];
            sum += b.LocalToWorld({v[k + 1], v[k + 2]}) * v[k + 3];
        }
        out.push_back(sum);
    }
}

}  // namespace

void ComputeWorldVertices(const Slot& slot, const AttachmentData& attachment, std::vector<Vector2>& out) {
    out.clear();
    switch (attachment.type) {
        case EAttachmentType::Region:
            RegionCorners(slot.bone(), attachment, out);
            break;
        case EAttachmentType::Point:
            out.push_back(slot.bone().LocalToWorld({attachment.x, attachment.y}));
            break;
        default:
            VertexPositions(slot, attachment.VertexSource(), out);
            break;
    }
}

void BuildSkeletonLook(const Skeleton& skeleton, const Matrix4x4& localToWorld, std::vector<SkeletonDrawItem>& out) {
    out.clear();
    static std::vector<Vector2> points;  // scratch, reused so drawing each frame does not allocate
    for (int slotIndex : skeleton.drawOrder) {
        const Slot& slot = skeleton.slots()[static_cast<size_t>(slotIndex)];
        const AttachmentData* a = slot.attachment;
        if (a == nullptr) continue;
        if (a->type != EAttachmentType::Region && a->type != EAttachmentType::Mesh &&
            a->type != EAttachmentType::LinkedMesh)
            continue;
        ComputeWorldVertices(slot, *a, points);
        if (points.empty()) continue;

        SkeletonDrawItem item;
        item.slotIndex = slotIndex;
        item.slotName = slot.name();
        item.attachmentName = a->name;
        item.regionName = a->regionName;
        item.type = a->type;
        item.blend = slot.data().blend;
        item.color = skeleton.color * slot.color * a->color;
        if (a->type == EAttachmentType::Region) {
            for (size_t i = 0; i < 4; ++i)
                item.corners[i] = localToWorld.MultiplyPoint3x4(Vector3(points[i].x, points[i].y, 0));
        } else {
            Vector2 lo = points[0], hi = points[0];
            for (const Vector2& p : points) {
                lo = Vector2::Min(lo, p);
                hi = Vector2::Max(hi, p);
            }
            const Vector2 box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            for (size_t i = 0; i < 4; ++i)
                item.corners[i] = localToWorld.MultiplyPoint3x4(Vector3(box[i].x, box[i].y, 0));
        }
        out.push_back(item);
    }
}

}  // namespace Engine
