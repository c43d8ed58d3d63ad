/*
 * Runs a map scene from its opening to its exit. Start hands the scene's name to the panel and the
 * board, starts the sounds, then picks one of two openings by comparing the number of owned
 * stickers with the size of the catalogue; a medal waiting in GameData decides whether an effect
 * is played too. Later steps run in callbacks: scenes change from the callback given to the fade
 * to white, and a reset happens when its question is confirmed. The remaining methods are tools
 * that change or print the store, or rebuild the catalogue from picture names and positions.
 */
#include "hub/sticker_book/StickerBookManager.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/InputField.h"
#include "hub/sticker_book/StickerBoard.h"
#include "hub/sticker_book/StickerBookSounds.h"
#include "hub/sticker_book/StickerContents.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerPanel.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "modules/localize/LoadBundleEditorOnly.h"
#include "modules/localize/LocalizeResourceManager.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/sound/SoundManager.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"
#include "shell/utilities/AdmobController.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/tools/EffectManager.h"

namespace Tovix::Module::StickerBook::Scripts {

using Engine::Debug;
using Popup::PopupAction;
using Popup::PopupBase;
using Popup::PopupManager;
using Sound::SoundManager;

namespace {

// Numbers handed to EffectManager; they must match the order of the effects set up in the scene.
constexpr int CELEBRATION_EFFECT = 1;
constexpr int NEW_MEDAL_EFFECT = 0;
// The lobby's medal board shows map 0.
constexpr int LOBBY_MAP = 0;

// Can be null, so callers test the result before they fade.
ScreenEffect::ScreenExtension* Screen() { return ScreenEffect::ScreenEffectManager::Instance()->Extension.Get(); }

std::string Text(const char* key) { return Localize::LocalizeResourceManager::Instance()->GetStringByKey(key); }

// The picture's name without its folders, split at "_".
std::vector<std::string> NameParts(const Engine::Sprite& sprite) {
    // "Reward/Sticker/a_b" gives "a" and "b": only what follows the last slash is split.
    std::string name = sprite.name;
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    std::vector<std::string> parts;
    size_t from = 0;
    // from stands just behind the last "_" found. Two in a row give an empty part, so the later
    // parts keep their positions.
    for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', from)) {
        parts.push_back(name.substr(from, at - from));
        from = at + 1;
    }
    // The rest after the last "_" is added too, so the result has at least one part: "loose" gives
    // just "loose".
    parts.push_back(name.substr(from));
    return parts;
}

}  // namespace

// Done in Awake so that the component is attached before this object's Start runs.
void StickerBookManager::Awake() { gameObject()->AddComponent<Tovix::Module::Localize::LoadBundleEditorOnly>(); }

void StickerBookManager::Start() {
    if (StickerPanel* p = panel.Get()) p->sceneType = sceneType;
    if (StickerBoard* b = board.Get()) b->sceneType = sceneType;
    SoundManager* sounds = SoundManager::Instance();
    // Silences what still sounds from the scene before. It has to come before the music is
    // started, or it would cut that off as well.
    sounds->StopAll();
    if (sourceData) sounds->InitSoundSourceData(sourceData);
    StickerBookSounds::Play(StickerBookSounds::BGM);
    // The name holds two animations: "on" plays first, and "on_idle" follows it.
    Common::SetSkeletonAnimation(skLamp.Get(), LAMP_ANIMATION, true, false);

    GameData* game = GameData::Instance();
    StickerDataManager* store = stickerDataManager.Get();
    // Without a store or a catalogue the count is 0, which leads to the ordinary opening.
    const int owned = store ? static_cast<int>(store->GetOwnStickerIdList().size()) : 0;
    const int all = stickerResourceData ? stickerResourceData->Count() : 0;
    // The test for more than 0 keeps an empty catalogue from passing as complete, since 0 owned of
    // 0 would be equal. With 15 entries, 14 owned take the other branch.
    if (all > 0 && owned == all) {
        Common::SetAnimation(skBoard.Get(), BOARD_COMPLETE_ANIMATION, true);
        StickerBookSounds::Play(StickerBookSounds::COMPLETE_NARRATION);
        StickerBookSounds::Play(StickerBookSounds::COMPLETE_EFFECT);
        // The crowned board and the narration come on each visit once everything is owned, but the
        // celebration only while the last medal is still waiting. Clearing the number makes it
        // happen once.
        if (game->rewardEffect == LAST_MEDAL) {
            game->rewardEffect = -1;
            Celebrate();
        }
    } else {
        // A negative number means that no medal is waiting.
        if (game->rewardEffect >= 0) {
            if (EffectManager* effects = EffectManager::Instance(); effects && store) {
                // Looks on the lobby's map whichever map is open: if sticker 5 lies at (1.5, 1, 0)
                // there, the effect plays at that position here. Without such a placement nothing
                // is played.
                for (const MapStickerData& placed : store->GetAttachedStickerByMap(LOBBY_MAP))
                    if (placed.id == game->rewardEffect) effects->PlayEffect(NEW_MEDAL_EFFECT, placed.position);
            }
            // Cleared even when no effect could be shown, so the medal is not tried again on the
            // next map.
            game->rewardEffect = -1;
        }
        Common::SetAnimation(skBoard.Get(), BOARD_ANIMATION, true);
        if (StickerPanel* p = panel.Get()) p->AutoSliding();
    }
    // Comes last, when the scene is set up behind the white. It also clears the white that LoadMap
    // left when it came here from another map.
    if (ScreenEffect::ScreenExtension* screen = Screen()) screen->FadeOutWithWhite();
}

// Starts the confetti and the looping effect at once, and ends their looping later from a delayed
// call.
void StickerBookManager::Celebrate() {
    if (Engine::GameObject* particle = completeParticle.Get()) particle->SetActive(true);
    if (EffectManager* effects = EffectManager::Instance())
        effects->PlayEffect(CELEBRATION_EFFECT, Engine::Vector3::zero);
    // The effect manager and the particle object are looked up again when the time is up, because
    // either may be gone by then.
    Common::DelayCallback(COMPLETE_PARTICLE_SECONDS, Engine::Action<>(this, [this] {
                              if (EffectManager* effects = EffectManager::Instance())
                                  effects->StopLoopEffect(CELEBRATION_EFFECT);
                              // The particle system sits two levels down, as first child of the
                              // first child. Both child counts are checked before GetChild(0) is
                              // used.
                              Engine::GameObject* particle = completeParticle.Get();
                              if (!particle || particle->transform()->childCount() == 0) return;
                              Engine::Transform* holder = particle->transform()->GetChild(0);
                              if (holder->childCount() == 0) return;
                              // Only the looping ends; the object stays active, so particles
                              // already in the air can finish.
                              if (auto* main = Common::GetMainModule(holder->GetChild(0))) main->loop = false;
                          }));
}

// Keeps a question from outliving the map that its callbacks work on. Exist() is asked first, as
// there may be no popup manager.
void StickerBookManager::OnDisable() {
    if (PopupManager::Exist()) PopupManager::Instance()->DestroyPopup();
}

// Map ids count from 0 and scene names from 1, so id 2 loads "StickerMap03". The zero in the
// format is fixed text, which suits single digits only.
void StickerBookManager::LoadMap(int mapId) {
    const std::string name = Engine::Format(MAP_SCENE_FORMAT, mapId + 1);
    // The button of the map already shown does nothing, not even a fade.
    if (name == sceneType) return;
    // The name is captured by value because the local is gone when the callback runs.
    if (ScreenEffect::ScreenExtension* screen = Screen())
        screen->FadeInWithWhite(Engine::Action<>(this, [name] {
            if (PopupManager::Exist()) PopupManager::Instance()->DestroyPopup();
            Engine::SceneManager::LoadScene(name);
        }));
}

// Nothing in this class resets the flag, so a second tap during the fade cannot start another
// load.
void StickerBookManager::OnClickBackButton() {
    if (_isMoveToLobby) return;
    _isMoveToLobby = true;
    SoundManager* sounds = SoundManager::Instance();
    sounds->StopAllEffect();
    sounds->StopAllNarr();
    // Must come before the fade starts, so that nothing the fade animates is among the tweens
    // killed. The opening slide stops where it is.
    Engine::Tweens::KillAll();
    if (ScreenEffect::ScreenExtension* screen = Screen())
        screen->FadeInWithWhite(Engine::Action<>(this, [] {
            // Unlike LoadMap, which leaves this to the next map's Start, the callback itself asks
            // for the white to clear after loading the lobby.
            Engine::SceneManager::LoadScene(GameData::Instance()->Lobby);
            AdmobController::HideBannerAds();
            if (ScreenEffect::ScreenExtension* s = Screen()) s->FadeOutWithWhite();
        }));
}

// Locks or unlocks the carousel and the placed stickers together, so neither can be dragged while
// the other is held.
void StickerBookManager::SetMapTouchable(bool touchable) {
    if (StickerPanel* p = panel.Get()) p->interactable = touchable;
    if (StickerBoard* b = board.Get()) b->SetTouchable(touchable);
}

// Locks the map before asking. Each way out has to unlock it again: confirming, closing, or a
// popup that could not be made.
void StickerBookManager::OnClickRefresh() {
    SetMapTouchable(false);
    PopupBase* popup = PopupManager::Instance()->Extension()->CreateHomeOrNull(
        Text(RESET_TITLE_KEY), "", Text(RESET_BUTTON_KEY),
        PopupAction(this,
                    [this](PopupBase*) {
                        // The board goes first, because slots refreshed before it would still find
                        // their stickers placed.
                        if (StickerBoard* b = board.Get()) b->ResetSticker();
                        if (StickerContents* c = contents.Get()) c->RefreshSticker();
                        SetMapTouchable(true);
                        PopupManager::Instance()->DestroyPopup();
                    }),
        -1, false);
    // Without its question the map must not stay locked.
    if (!popup) {
        SetMapTouchable(true);
        return;
    }
    // Closing without an answer takes nothing off; it just gives the map back.
    popup->SetExitButton(PopupAction(this, [this](PopupBase*) { SetMapTouchable(true); }));
}

// The whole text has to be a number: "12a" stops early and gives 0, as do an empty field and a
// number too large for int. "-3" is accepted as it stands. Since 0 is also a sticker's id, callers
// then act on sticker 0.
int StickerBookManager::ReadStickerId() const {
    const std::string text = stickerIdInput ? stickerIdInput->text() : std::string();
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        Debug::LogWarning("'" + text + "' is not a sticker id: 0 is used.");
        return 0;
    }
    return id;
}

void StickerBookManager::AcqurieStickerById() {
    if (StickerDataManager* store = stickerDataManager.Get()) store->Acquire(ReadStickerId());
    ShowOwnStickerList();
}

// Goes through the catalogue's ids, so without a catalogue nothing is added and just the list is
// printed.
void StickerBookManager::AcquireAllSticker() {
    StickerDataManager* store = stickerDataManager.Get();
    if (store && stickerResourceData)
        for (const StickerResourceData::Info& info : stickerResourceData->datas) store->Acquire(info.id);
    ShowOwnStickerList();
}

void StickerBookManager::DeleteOwnItemById() {
    if (StickerDataManager* store = stickerDataManager.Get()) store->DeleteOwnItem(ReadStickerId());
    ShowOwnStickerList();
}

// Wipes all saved preferences, not only the stickers, and writes that out at once.
void StickerBookManager::DeletePlayerPrefabsAll() {
    Engine::PlayerPrefs::DeleteAll();
    Engine::PlayerPrefs::Save();
}

// Each id is followed by a space, as in "0 3 ". Without a store, or with none owned, an empty line
// is logged.
void StickerBookManager::ShowOwnStickerList() {
    std::string list;
    if (StickerDataManager* store = stickerDataManager.Get())
        for (int32_t id : store->GetOwnStickerIdList()) list += std::to_string(id) + " ";
    Debug::Log(list);
}

// Part 5 is the name, part 6 the number and part 7 the kind. Pictures of one sticker must come one
// after another from LoadAll, as entries are told apart by a change of number.
void StickerBookManager::LoadAutoResourceData() {
    if (!stickerResourceData) return;
    std::vector<StickerResourceData::Info> entries;
    std::string previous;
    for (const auto& sprite : Engine::Resources::LoadAll<Engine::Sprite>(STICKER_PICTURES)) {
        const std::vector<std::string> parts = NameParts(*sprite);
        // Part 7 is read below, so fewer than eight parts cannot be used.
        if (parts.size() < 8) {
            Debug::LogWarning(sprite->name + ": not a sticker picture's name.");
            continue;
        }
        // The check for no entries lets the first picture open one even if its number part is
        // empty, like the initial previous.
        if (entries.empty() || parts[6] != previous) {
            StickerResourceData::Info info;
            // The id is the entry's position, not the number in the name: with bear 00, moon 02
            // and star 01 in that order, moon gets 1.
            info.id = static_cast<int32_t>(entries.size());
            info.name = parts[5] + parts[6];
            entries.push_back(std::move(info));
        }
        previous = parts[6];
        StickerResourceData::Info& entry = entries.back();
        // Another kind sets no picture, though it may already have opened an entry.
        if (parts[7] == "basic") {
            entry.basic = sprite;
        } else if (parts[7] == "use") {
            entry.used = sprite;
        } else if (parts[7] == "empty") {
            entry.empty = sprite;
        }
    }
    // Replaces the old entries whole, with their big and reward pictures, so the two builders
    // below have to run after this one.
    stickerResourceData->datas = std::move(entries);
}

void StickerBookManager::LoadAutoResourceBigData() {
    if (!stickerResourceData) return;
    const auto sprites = Engine::Resources::LoadAll<Engine::Sprite>(BIG_PICTURES);
    auto& entries = stickerResourceData->datas;
    // Skips the first six pictures. With 3 entries and 8 pictures, entries 0 and 1 get pictures 6
    // and 7, and entry 2 keeps what it had.
    for (size_t i = 0; i < entries.size() && i + 6 < sprites.size(); ++i) entries[i].bigs = {sprites[i + 6]};
}

void StickerBookManager::LoadAutoResourceGetData() {
    if (!stickerResourceData) return;
    const auto sprites = Engine::Resources::LoadAll<Engine::Sprite>(REWARD_PICTURES);
    auto& entries = stickerResourceData->datas;
    // Entry 2 gets picture 0, entry 3 picture 1, and so on. Adding 2 on the left avoids size() -
    // 2, which would wrap round to a huge number for fewer than two entries.
    for (size_t i = 0; i + 2 < entries.size() && i < sprites.size(); ++i) entries[i + 2].reward = sprites[i];
}

// The quoted names are separate from the C++ names: renaming a member here does not rename it for
// whatever looks it up by its string.
void StickerBookManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<StickerBookManager>("StickerBookManager")
        .Base<Engine::Behaviour>()
        .Field("stickerIdInput", &StickerBookManager::stickerIdInput)
        .Field("stickerResourceData", &StickerBookManager::stickerResourceData)
        .Field("stickerDataManager", &StickerBookManager::stickerDataManager)
        .Field("contents", &StickerBookManager::contents)
        .Field("panel", &StickerBookManager::panel)
        .Field("board", &StickerBookManager::board)
        .Field("skLamp", &StickerBookManager::skLamp)
        .Field("skBoard", &StickerBookManager::skBoard)
        .Field("sceneType", &StickerBookManager::sceneType)
        .Field("sourceData", &StickerBookManager::sourceData)
        .Field("completeParticle", &StickerBookManager::completeParticle)
        .Method("LoadMap", &StickerBookManager::LoadMap)
        .Method("OnClickBackButton", &StickerBookManager::OnClickBackButton)
        .Method("OnClickRefresh", &StickerBookManager::OnClickRefresh)
        .Method("AcqurieStickerById", &StickerBookManager::AcqurieStickerById)
        .Method("AcquireAllSticker", &StickerBookManager::AcquireAllSticker)
        .Method("DeleteOwnItemById", &StickerBookManager::DeleteOwnItemById)
        .Method("DeletePlayerPrefabsAll", &StickerBookManager::DeletePlayerPrefabsAll)
        .Method("ShowOwnStickerList", &StickerBookManager::ShowOwnStickerList)
        .Method("LoadAutoResourceData", &StickerBookManager::LoadAutoResourceData)
        .Method("LoadAutoResourceBigData", &StickerBookManager::LoadAutoResourceBigData)
        .Method("LoadAutoResourceGetData", &StickerBookManager::LoadAutoResourceGetData);
}

}  // namespace Tovix::Module::StickerBook::Scripts
