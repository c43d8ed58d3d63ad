#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

class Skeleton;

// A slot of a skeleton instance: its colour and the attachment it shows now.
class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : _data(&data), _bone(&bone) {}

    const SlotData& data() const { return *_data; }
    const std::string& name() const { return _data->name; }
    Bone& bone() const { return *_bone; }

    Color color = Color::white;
    const AttachmentData* attachment = nullptr;  // none: the slot is empty

    void SetToSetupPose(const Skeleton& skeleton);

private:
    const SlotData* _data;
    Bone* _bone;
};

// One posed copy of a skeleton's data: bones, slots, draw order, skin and colour. The names the
// game passes come from scene data and designers; a name that is not there logs a warning and
// changes nothing, so a misspelt slot never brings a cure down.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return _data; }

    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }
    // Slot indices, back to front.
    std::vector<int> drawOrder;

    // Whole-skeleton tint, multiplied into every slot.
    Color color = Color::white;
    // Placement of the root inside the owning object's space; scale -1 mirrors.
    float x = 0, y = 0, scaleX = 1, scaleY = 1;

    // Names the skeleton in warnings (the object or data name).
    std::string label;

    // None, with a warning, when absent.
    Bone* FindBone(std::string_view boneName);
    Slot* FindSlot(std::string_view slotName);
    // Silent lookups for code that only asks.
    bool HasBone(std::string_view boneName) const { return _data->FindBoneIndex(boneName) >= 0; }
    bool HasSlot(std::string_view slotName) const { return _data->FindSlotIndex(slotName) >= 0; }

    const SkinData* skin() const { return _skin; }
    // Makes the named skin current, then puts the slots in their setup pose so its attachments
    // show. "" and "default" mean the default skin alone. False (with a warning) when unknown.
    bool SetSkin(std::string_view skinName);
    void SetSkin(const SkinData* skin);

    // The attachment a slot would show under that name: current skin first, then the default.
    const AttachmentData* GetAttachment(int slotIndex, std::string_view attachmentName) const;
    // Shows the named attachment in the slot; an empty name empties it. False (with a warning)
    // for an unknown slot or attachment.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    bool SetSlotColor(std::string_view slotName, const Color& slotColor);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Recomputes every bone's world pose, parents first.
    void UpdateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    const SkinData* _skin = nullptr;
};

}  // namespace Engine
