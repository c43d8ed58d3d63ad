#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "hub/sticker_book/MapStickerData.h"

namespace Engine {
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::StickerBook::Scripts {

class StickerResourceData;

// The sticker store: which stickers the child owns and where each lies on each map, kept in the
// stored settings and read back from them on every call, so the lobby's medal board (map 0) and
// the sticker book always see the same. It holds no state of its own. Positions are kept
// relative to the anchor `attachPos`, so a map can be shown elsewhere (the lobby's board has an
// anchor of its own). Owning and placing are independent of each other.
class StickerDataManager : public Engine::Behaviour {
public:
    // {0} the sticker id.
    static constexpr const char* OWN_STICKER_INFOS_KEY_FORAMT = "own_sticker_infos_key_{0}";
    // {0} the map id, {1} the sticker id. The x key's presence marks the sticker as placed.
    static constexpr const char* STICKER_ATTACH_INFO_POSITION_X_FORAMT = "sticker_attach_info_{0}_{1}_positionX";
    static constexpr const char* STICKER_ATTACH_INFO_POSITION_Y_FORAMT = "sticker_attach_info_{0}_{1}_positionY";
    static constexpr const char* STICKER_ATTACH_INFO_POSITION_Z_FORAMT = "sticker_attach_info_{0}_{1}_positionZ";
    static constexpr const char* STICKER_ATTACH_INFO_SCALE_X_FORAMT = "sticker_attach_info_{0}_{1}_scaleX";
    static constexpr const char* STICKER_ATTACH_INFO_SCALE_Y_FORAMT = "sticker_attach_info_{0}_{1}_scaleY";
    static constexpr const char* STICKER_ATTACH_INFO_SCALE_Z_FORAMT = "sticker_attach_info_{0}_{1}_scaleZ";
    static constexpr const char* STICKER_ATTACH_INFO_LAYER = "sticker_attach_info_{0}_{1}_layer";
    static constexpr const char* STICKER_ATTACH_INFO_FLIP = "sticker_attach_info_{0}_{1}_flip";

    static constexpr const char* ALREADY_OWNED_WARNING = "이미 획득된 스티커 입니다.";
    static constexpr const char* NO_SUCH_ID_WARNING = "존재하지 않는 아이디({0})입니다.";
    static constexpr const char* NOTHING_TO_DELETE_WARNING = "삭제할 스티커가 없습니다.";
    static constexpr const char* ACQUIRED_LOG = " 획득!!";
    static constexpr const char* DELETED_LOG = " 삭제!!";
    static constexpr const char* ATTACHED_LOG = "스티커({0})가 맵({1})에 저장되었습니다({2} {3})";
    static constexpr const char* DETTACHED_LOG = "스티커({0})가 맵{1}에서 제거되었습니다.";

    std::shared_ptr<StickerResourceData> stickerResourceData;
    Engine::Ref<Engine::Transform> attachPos;

    // Marks a catalogue sticker owned and saves at once.
    void Acquire(int32_t stickerId);
    void DeleteOwnItem(int32_t stickerId);
    bool IsOwn(int32_t stickerId) const;
    // Catalogue order.
    std::vector<int32_t> GetOwnStickerIdList() const;

    // Stores a placement (any id), replacing the sticker's earlier one on that map; saves at once.
    void Attach(int32_t mapId, int32_t stickerId, const Engine::Vector3& attachedPosition,
                const Engine::Vector3& stickerScale, int32_t layerOrder, bool xFlip);
    void Dettach(int32_t mapId, int32_t stickerId);
    bool IsAttaced(int32_t stickerId, int32_t mapId) const;
    // The catalogue stickers placed on the map, in catalogue order, at world positions.
    std::vector<MapStickerData> GetAttachedStickerByMap(int32_t mapId) const;
    void RemoveMapStickerInfo(int32_t mapId);

    static std::string OwnKey(int32_t stickerId);
    // One of the eight placement keys of a sticker on a map (a format above).
    static std::string AttachKey(const char* format, int32_t mapId, int32_t stickerId);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    int32_t CatalogueCount() const;
    // The anchor's world position; the origin without one.
    Engine::Vector3 Anchor() const;
};

}  // namespace Tovix::Module::StickerBook::Scripts
