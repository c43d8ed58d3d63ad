#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/skeleton/Animation.h"

namespace Engine {

// How a bone takes on its parent's transform.
enum class EBoneInherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class EBlendMode { Normal, Additive, Multiply, Screen };

enum class EAttachmentType { Region, Mesh, LinkedMesh, BoundingBox, Path, Point, Clipping, Other };

// The setup pose of one bone. Lengths and positions are already in skeleton units (file units
// times the load scale).
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone, -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    EBoneInherit inherit = EBoneInherit::Normal;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color = Color::white;
    std::string attachmentName;  // setup attachment; empty for none
    EBlendMode blend = EBlendMode::Normal;
};

// Anything a skin can put in a slot. Regions carry their placement; the other kinds keep their
// vertices so they can at least be drawn as their bounds.
struct AttachmentData {
    std::string name;        // the key slots and timelines use
    std::string regionName;  // the picture: "path", else "name", else the key
    EAttachmentType type = EAttachmentType::Region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color = Color::white;
    // Meshes, bounding boxes, paths and clipping polygons. Unweighted: x, y pairs in the slot
    // bone's space. Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
    std::vector<float> vertices;
    int vertexCount = 0;
    bool weighted = false;
    // Linked meshes borrow their parent's vertices.
    std::string parentMesh;
    std::string parentSkin;
    const AttachmentData* parent = nullptr;

    // The attachment whose vertices this one draws with (itself, or a linked mesh's parent).
    const AttachmentData& VertexSource() const { return parent != nullptr ? *parent : *this; }
};

struct SkinData {
    std::string name;
    // Per slot index: attachment key -> attachment.
    std::vector<std::map<std::string, AttachmentData, std::less<>>> attachments;

    const AttachmentData* Find(int slotIndex, std::string_view attachmentName) const;
};

// Everything read from one skeleton file. Shared, never changed after loading.
struct SkeletonData {
    std::string name;     // the file name without folder and extension
    std::string version;  // the version stamp in the file's "skeleton" block, e.g. "4.1.24"; may be empty
    std::string hash;
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<SkinData>> skins;
    const SkinData* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    // The constraints the file holds that the runtime does not apply, by kind and name (for
    // example `ik "aim"; physics "hair", "tail"`); empty when there are none.
    std::string unappliedConstraints;

    // Lookups by name; none when absent (no warning: callers decide what a miss means).
    int FindBoneIndex(std::string_view boneName) const;
    int FindSlotIndex(std::string_view slotName) const;
    const SkinData* FindSkin(std::string_view skinName) const;
    const EventData* FindEvent(std::string_view eventName) const;
    const Animation* FindAnimation(std::string_view animationName) const;

    // A skeleton with nothing in it, for components whose data is missing or broken.
    static const std::shared_ptr<const SkeletonData>& Empty();
};

}  // namespace Engine
