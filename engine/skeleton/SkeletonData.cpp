/*
 * Finds the parts of a loaded skeleton by name. Bones, slots, skins, events and animations are
 * scanned in file order and the first match wins, so cost grows with the list. A miss gives -1 or
 * null; pointers returned belong to the data and last as long as it does.
 */
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

const AttachmentData* SkinData::Find(int slotIndex, std::string_view attachmentName) const {
    // A skin's list may be shorter than the skeleton's slot list, and -1 from a failed slot lookup
    // lands here too.
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= attachments.size()) return nullptr;
    const auto& bySlot = attachments[static_cast<size_t>(slotIndex)];
    auto it = bySlot.find(attachmentName);
    return it != bySlot.end() ? &it->second : nullptr;
}

int SkeletonData::FindBoneIndex(std::string_view boneName) const {
    for (const BoneData& b : bones)
        if (b.name == boneName) return b.index;
    return -1;
}

int SkeletonData::FindSlotIndex(std::string_view slotName) const {
    for (const SlotData& s : slots)
        if (s.name == slotName) return s.index;
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& s : skins)
        if (s->name == skinName) return s.get();
    return nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view eventName) const {
    for (const auto& e : events)
        if (e->name == eventName) return e.get();
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a->name == animationName) return a.get();
    return nullptr;
}

const std::shared_ptr<const SkeletonData>& SkeletonData::Empty() {
    // Built on the first call and shared afterwards, so every caller gets the same object.
    static const std::shared_ptr<const SkeletonData> empty = [] {
        auto d = std::make_shared<SkeletonData>();
        d->name = "(none)";
        return std::shared_ptr<const SkeletonData>(std::move(d));
    }();
    return empty;
}

}  // namespace Engine
