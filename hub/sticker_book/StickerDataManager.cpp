/*
 * Keeps sticker ownership and placements as separate entries in PlayerPrefs, under keys built from
 * the sticker and map ids. What counts as owned or placed is the presence of a key, not its value:
 * one key per owned sticker, and the x position key out of the eight of a placement. The writing
 * methods save before they return. The list-returning methods walk the catalogue and look up each
 * entry's keys, so a stored id that is not in the catalogue is not returned. Positions are turned
 * from world to anchor-relative on the way in and back on the way out, which holds only if both
 * directions go through Anchor().
 */
#include "hub/sticker_book/StickerDataManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "hub/sticker_book/StickerResourceData.h"

namespace Tovix::Module::StickerBook::Scripts {

using Engine::Debug;
using Engine::PlayerPrefs;
using Engine::Vector3;

namespace {

// Dettach removes exactly these keys, so the list has to match what Attach writes. A key written
// there but absent here would stay in the settings after the sticker is taken off.
constexpr const char* PLACEMENT_KEYS[] = {
    StickerDataManager::STICKER_ATTACH_INFO_POSITION_X_FORAMT,
    StickerDataManager::STICKER_ATTACH_INFO_POSITION_Y_FORAMT,
    StickerDataManager::STICKER_ATTACH_INFO_POSITION_Z_FORAMT,
    StickerDataManager::STICKER_ATTACH_INFO_SCALE_X_FORAMT,
    StickerDataManager::STICKER_ATTACH_INFO_SCALE_Y_FORAMT,
    StickerDataManager::STICKER_ATTACH_INFO_SCALE_Z_FORAMT,
    StickerDataManager::STICKER_ATTACH_INFO_LAYER,
    StickerDataManager::STICKER_ATTACH_INFO_FLIP,
};

}  // namespace

std::string StickerDataManager::OwnKey(int32_t stickerId) {
    return Engine::Format(OWN_STICKER_INFOS_KEY_FORAMT, stickerId);
}

// The map id comes before the sticker id, as in the formats: map 1 and sticker 3 give
// "sticker_attach_info_1_3_positionX".
std::string StickerDataManager::AttachKey(const char* format, int32_t mapId, int32_t stickerId) {
    return Engine::Format(format, mapId, stickerId);
}

// Without a catalogue the count is 0, so the range checks in Acquire and DeleteOwnItem refuse
// every id before they reach the catalogue pointer.
int32_t StickerDataManager::CatalogueCount() const { return stickerResourceData ? stickerResourceData->Count() : 0; }

Vector3 StickerDataManager::Anchor() const {
    const Engine::Transform* anchor = attachPos.Get();
    return anchor ? anchor->position() : Vector3::zero;
}

void StickerDataManager::Acquire(int32_t stickerId) {
    const std::string key = OwnKey(stickerId);
    // This comes before the range check, so an id outside the catalogue whose key is already
    // stored gets the already-owned warning.
    if (PlayerPrefs::HasKey(key)) {
        Debug::LogWarning(ALREADY_OWNED_WARNING);
        return;
    }
    // Ids double as positions in `datas`, so this check also guards the indexing in the log line
    // below. With fifteen stickers the last id accepted is 14.
    if (stickerId < 0 || stickerId >= CatalogueCount()) {
        Debug::LogWarning(Engine::Format(NO_SUCH_ID_WARNING, stickerId));
        return;
    }
    PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::Save();
    Debug::Log(stickerResourceData->datas[static_cast<size_t>(stickerId)].name + ACQUIRED_LOG);
}

void StickerDataManager::DeleteOwnItem(int32_t stickerId) {
    const std::string key = OwnKey(stickerId);
    if (!PlayerPrefs::HasKey(key)) {
        Debug::LogWarning(NOTHING_TO_DELETE_WARNING);
        return;
    }
    // A stored key for an id outside the catalogue gets this far but is kept: the method returns
    // before deleting it.
    if (stickerId < 0 || stickerId >= CatalogueCount()) {
        Debug::LogWarning(Engine::Format(NO_SUCH_ID_WARNING, stickerId));
        return;
    }
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
    Debug::Log(stickerResourceData->datas[static_cast<size_t>(stickerId)].name + DELETED_LOG);
}

bool StickerDataManager::IsOwn(int32_t stickerId) const { return PlayerPrefs::HasKey(OwnKey(stickerId)); }

std::vector<int32_t> StickerDataManager::GetOwnStickerIdList() const {
    std::vector<int32_t> owned;
    if (!stickerResourceData) return owned;
    for (const StickerResourceData::Info& info : stickerResourceData->datas)
        if (IsOwn(info.id)) owned.push_back(info.id);
    return owned;
}

void StickerDataManager::Attach(int32_t mapId, int32_t stickerId, const Vector3& attachedPosition,
                                const Vector3& stickerScale, int32_t layerOrder, bool xFlip) {
    // With the anchor at (1, 2, 0), a sticker dropped at (1.5, 2.5, 0) is stored as (0.5, 0.5, 0).
    // The log line below still reports the world position.
    const Vector3 relative = attachedPosition - Anchor();
    auto key = [&](const char* format) { return AttachKey(format, mapId, stickerId); };
    PlayerPrefs::SetFloat(key(STICKER_ATTACH_INFO_POSITION_X_FORAMT), relative.x);
    PlayerPrefs::SetFloat(key(STICKER_ATTACH_INFO_POSITION_Y_FORAMT), relative.y);
    PlayerPrefs::SetFloat(key(STICKER_ATTACH_INFO_POSITION_Z_FORAMT), relative.z);
    PlayerPrefs::SetFloat(key(STICKER_ATTACH_INFO_SCALE_X_FORAMT), stickerScale.x);
    PlayerPrefs::SetFloat(key(STICKER_ATTACH_INFO_SCALE_Y_FORAMT), stickerScale.y);
    PlayerPrefs::SetFloat(key(STICKER_ATTACH_INFO_SCALE_Z_FORAMT), stickerScale.z);
    PlayerPrefs::SetInt(key(STICKER_ATTACH_INFO_LAYER), layerOrder);
    PlayerPrefs::SetInt(key(STICKER_ATTACH_INFO_FLIP), xFlip ? 1 : 0);
    PlayerPrefs::Save();
    Debug::Log(Engine::Format(ATTACHED_LOG, stickerId, mapId, attachedPosition, layerOrder));
}

// Keys that are absent are skipped, so taking off a sticker that was not placed is harmless,
// though it still saves and logs.
void StickerDataManager::Dettach(int32_t mapId, int32_t stickerId) {
    for (const char* format : PLACEMENT_KEYS) {
        const std::string key = AttachKey(format, mapId, stickerId);
        if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
    }
    PlayerPrefs::Save();
    Debug::Log(Engine::Format(DETTACHED_LOG, stickerId, mapId));
}

// The sticker id comes first here, while Attach, Dettach and AttachKey take the map id first. Both
// are int32_t, so the compiler does not notice a swap.
bool StickerDataManager::IsAttaced(int32_t stickerId, int32_t mapId) const {
    return PlayerPrefs::HasKey(AttachKey(STICKER_ATTACH_INFO_POSITION_X_FORAMT, mapId, stickerId));
}

std::vector<MapStickerData> StickerDataManager::GetAttachedStickerByMap(int32_t mapId) const {
    std::vector<MapStickerData> placed;
    if (!stickerResourceData) return placed;
    const Vector3 anchor = Anchor();
    for (const StickerResourceData::Info& info : stickerResourceData->datas) {
        if (!IsAttaced(info.id, mapId)) continue;
        auto key = [&](const char* format) { return AttachKey(format, mapId, info.id); };
        MapStickerData data;
        data.id = info.id;
        data.position = Vector3(PlayerPrefs::GetFloat(key(STICKER_ATTACH_INFO_POSITION_X_FORAMT)) + anchor.x,
                                PlayerPrefs::GetFloat(key(STICKER_ATTACH_INFO_POSITION_Y_FORAMT)) + anchor.y,
                                PlayerPrefs::GetFloat(key(STICKER_ATTACH_INFO_POSITION_Z_FORAMT)) + anchor.z);
        data.scale = Vector3(PlayerPrefs::GetFloat(key(STICKER_ATTACH_INFO_SCALE_X_FORAMT)),
                             PlayerPrefs::GetFloat(key(STICKER_ATTACH_INFO_SCALE_Y_FORAMT)),
                             PlayerPrefs::GetFloat(key(STICKER_ATTACH_INFO_SCALE_Z_FORAMT)));
        data.layerOrder = PlayerPrefs::GetInt(key(STICKER_ATTACH_INFO_LAYER));
        // Just the value 1 means flipped; a missing key reads as 0 and gives an unflipped sticker.
        data.xFlip = PlayerPrefs::GetInt(key(STICKER_ATTACH_INFO_FLIP)) == 1;
        placed.push_back(data);
    }
    return placed;
}

// Clears the map's placements for catalogue stickers, saving and logging once for each. Ownership
// is untouched, and a placement stored under an id outside the catalogue stays.
void StickerDataManager::RemoveMapStickerInfo(int32_t mapId) {
    if (!stickerResourceData) return;
    for (const StickerResourceData::Info& info : stickerResourceData->datas) Dettach(mapId, info.id);
}

void StickerDataManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StickerDataManager>("StickerDataManager")
        .Base<Engine::Behaviour>()
        .Field("stickerResourceData", &StickerDataManager::stickerResourceData)
        .Field("attachPos", &StickerDataManager::attachPos);
}

}  // namespace Tovix::Module::StickerBook::Scripts
