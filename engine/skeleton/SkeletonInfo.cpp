/*
 * Writes a skeleton's contents as text, one line per item, in the order the data stores them. Bone
 * parents and slot bones are stored as indices and printed as names, so those indices must be
 * valid.
 */
#include "engine/skeleton/SkeletonInfo.h"

#include "engine/core/Format.h"

namespace Engine {

void WriteSkeletonInfo(const SkeletonData& data, std::ostream& out) {
    out << "skeleton " << data.name << ' ' << (data.version.empty() ? "-" : data.version) << '\n';
    for (const BoneData& b : data.bones)
        out << "bone " << b.name << ' ' << (b.parent >= 0 ? data.bones[static_cast<size_t>(b.parent)].name : "-")
            << '\n';
    for (const SlotData& s : data.slots)
        out << "slot " << s.name << ' ' << data.bones[static_cast<size_t>(s.bone)].name << ' '
            << (s.attachmentName.empty() ? "-" : s.attachmentName) << '\n';
    for (const auto& skin : data.skins) {
        // Sums over all slots: a skin with two attachments in one slot and one in another prints
        // 3.
        size_t count = 0;
        for (const auto& bySlot : skin->attachments) count += bySlot.size();
        out << "skin " << skin->name << ' ' << count << '\n';
    }
    for (const auto& e : data.events) out << "event " << e->name << '\n';
    for (const auto& a : data.animations) out << "animation " << a->name << ' ' << ToString(a->duration) << '\n';
    if (!data.unappliedConstraints.empty()) out << "unapplied " << data.unappliedConstraints << '\n';
}

}  // namespace Engine
