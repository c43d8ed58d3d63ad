/*
 * Holds one posed instance of shared skeleton data: it builds bones and slots, finds attachments
 * through the skins and puts everything back to the setup pose. Resetting a slot asks
 * GetAttachment what to show, so a skin has to be current before the slots are reset, and SetSkin
 * works in that order. Changes by name go through FindSlot, which warns and returns null for an
 * unknown name. Apart from the constructor nothing here calls UpdateWorldTransform; that is left
 * to the caller.
 */
#include "engine/skeleton/Skeleton.h"

#include <string>

#include "engine/core/Debug.h"

namespace Engine {

namespace {
void Warn(const Skeleton& sk, const std::string& what) {
    // The label is a public field and may be empty, in which case the data's name is used.
    Debug::LogWarning("Skeleton \"" + (sk.label.empty() ? sk.data().name : sk.label) + "\": " + what);
}
}  // namespace

void Slot::SetToSetupPose(const Skeleton& skeleton) {
    color = _data->color;
    // The name is looked up through the current skin, so the same slot can show different
    // attachments after a skin change. A name that is not found leaves the slot empty.
    attachment = _data->attachmentName.empty() ? nullptr : skeleton.GetAttachment(_data->index, _data->attachmentName);
}

// Null data is replaced by SkeletonData::Empty(), so the code below reads _data without a test.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(data ? std::move(data) : SkeletonData::Empty()) {
    label = _data->name;
    // Bones and slots point at each other; reserve first so those pointers stay put.
    _bones.reserve(_data->bones.size());
    for (const BoneData& bd : _data->bones) {
        // The parent's address is taken from the bones already built, so the data must list a
        // parent before its children. A negative index means no parent.
        Bone* parent = bd.parent >= 0 ? &_bones[static_cast<size_t>(bd.parent)] : nullptr;
        _bones.emplace_back(bd, *this, parent);
    }
    _slots.reserve(_data->slots.size());
    for (const SlotData& sd : _data->slots) _slots.emplace_back(sd, _bones[static_cast<size_t>(sd.bone)]);
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view boneName) {
    const int i = _data->FindBoneIndex(boneName);
    if (i < 0) {
        Warn(*this, "no bone named \"" + std::string(boneName) + "\"");
        return nullptr;
    }
    return &_bones[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view slotName) {
    const int i = _data->FindSlotIndex(slotName);
    if (i < 0) {
        Warn(*this, "no slot named \"" + std::string(slotName) + "\"");
        return nullptr;
    }
    return &_slots[static_cast<size_t>(i)];
}

bool Skeleton::SetSkin(std::string_view skinName) {
    // Handled before the lookup, so these names succeed without a warning even if the data has no
    // default skin.
    if (skinName.empty() || skinName == "default") {
        SetSkin(static_cast<const SkinData*>(nullptr));
        return true;
    }
    const SkinData* found = _data->FindSkin(skinName);
    if (found == nullptr) {
        Warn(*this, "no skin named \"" + std::string(skinName) + "\"");
        return false;
    }
    SetSkin(found);
    return true;
}

void Skeleton::SetSkin(const SkinData* newSkin) {
    // The default skin is stored as null, which spares GetAttachment from searching it twice. Only
    // the pointer is kept, so the skin must outlive its use here.
    _skin = newSkin == _data->defaultSkin ? nullptr : newSkin;
    SetSlotsToSetupPose();
}

const AttachmentData* Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    if (_skin != nullptr)
        if (const AttachmentData* a = _skin->Find(slotIndex, attachmentName)) return a;
    return _data->defaultSkin != nullptr ? _data->defaultSkin->Find(slotIndex, attachmentName) : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (slot == nullptr) return false;
    if (attachmentName.empty()) {
        slot->attachment = nullptr;
        return true;
    }
    // Looked up before the slot is changed, so an unknown name leaves the present attachment
    // showing.
    const AttachmentData* found = GetAttachment(slot->data().index, attachmentName);
    if (found == nullptr) {
        Warn(*this, "no attachment \"" + std::string(attachmentName) + "\" for slot \"" + std::string(slotName) + "\"");
        return false;
    }
    slot->attachment = found;
    return true;
}

bool Skeleton::SetSlotColor(std::string_view slotName, const Color& slotColor) {
    Slot* slot = FindSlot(slotName);
    if (slot == nullptr) return false;
    slot->color = slotColor;
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : _bones) bone.SetToSetupPose();
}

// SetSkin comes through here too, so a skin change also drops slot colours and a draw order set
// since the last reset.
void Skeleton::SetSlotsToSetupPose() {
    drawOrder.resize(_slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        drawOrder[i] = static_cast<int>(i);
        _slots[i].SetToSetupPose(*this);
    }
}

void Skeleton::UpdateWorldTransform() {
    // One forward pass is enough because parents stand before their children in _bones.
    for (Bone& bone : _bones) bone.UpdateWorldTransform();
}

}  // namespace Engine
