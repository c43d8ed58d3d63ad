#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class InputField;
class SkeletonAnimation;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Sound {
class SoundSourceData;
}

namespace Tovix::Module::StickerBook::Scripts {

class StickerBoard;
class StickerContents;
class StickerDataManager;
class StickerPanel;
class StickerResourceData;

// The controller of a map scene ("StickerMap01" to "StickerMap04", maps 0 to 3): music, the lamp
// and the board, the celebration of a new medal or of the whole collection, the map buttons, the
// way back to the lobby and the map's reset; and the developers' controls of the store and of
// the catalogue.
class StickerBookManager : public Engine::Behaviour {
public:
    static constexpr const char* MAP_SCENE_FORMAT = "StickerMap0{0}";
    static constexpr const char* LAMP_ANIMATION = "on-on_idle";
    static constexpr const char* BOARD_ANIMATION = "basic";
    static constexpr const char* BOARD_COMPLETE_ANIMATION = "special";
    static constexpr const char* RESET_TITLE_KEY = "sticker_reset";
    static constexpr const char* RESET_BUTTON_KEY = "confirm";
    // The medal that completes the collection.
    static constexpr int LAST_MEDAL = 14;
    static constexpr float COMPLETE_PARTICLE_SECONDS = 5.0f;
    // Catalogue builders' picture folders.
    static constexpr const char* STICKER_PICTURES = "Reward/Sticker";
    static constexpr const char* BIG_PICTURES = "Reward/Big";
    static constexpr const char* REWARD_PICTURES = "Reward/LobbyPopSticker";

    Engine::Ref<Engine::InputField> stickerIdInput;
    std::shared_ptr<StickerResourceData> stickerResourceData;
    Engine::Ref<StickerDataManager> stickerDataManager;
    Engine::Ref<StickerContents> contents;
    Engine::Ref<StickerPanel> panel;
    Engine::Ref<StickerBoard> board;
    Engine::Ref<Engine::SkeletonAnimation> skLamp;
    Engine::Ref<Engine::SkeletonAnimation> skBoard;
    std::string sceneType;
    std::shared_ptr<Sound::SoundSourceData> sourceData;
    Engine::Ref<Engine::GameObject> completeParticle;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void LoadMap(int mapId);
    void OnClickBackButton();
    // Asks whether to take every sticker off this map.
    void OnClickRefresh();

    // Developers' controls.
    void AcqurieStickerById();
    void AcquireAllSticker();
    void DeleteOwnItemById();
    void DeletePlayerPrefabsAll();
    void ShowOwnStickerList();
    // Developers' catalogue builders, from pictures named "..._NAME_NUMBER_KIND".
    void LoadAutoResourceData();
    void LoadAutoResourceBigData();
    void LoadAutoResourceGetData();

    bool isMoveToLobby() const { return _isMoveToLobby; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Celebrate();
    // The developers' id field as a number; 0, with a warning, when it is none.
    int ReadStickerId() const;
    void SetMapTouchable(bool touchable);

    bool _isMoveToLobby = false;
};

}  // namespace Tovix::Module::StickerBook::Scripts
