/*
 * Drives the lobby from its start until another scene is opened. Init spreads the setup over
 * several frames: it reloads payment and total from PlayerPrefs, dresses the gauge, starts the
 * doctor and the patients, and leaves a timer to count the payment. CalculationExp adds the
 * payment to the total; a filled stretch goes on through PresentMedal and MedalLanded, and a
 * complete collection through PlayEffect. These paths meet in SetTelephone, which lowers the
 * block, may ring an emergency and clears the payment, so the payment has to be counted before it
 * runs.
 */
#include "hub/lobby/LobbyManager.h"

#include <cstdlib>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Dropdown.h"
#include "hub/lobby/LobbyBoard.h"
#include "hub/lobby/LobbyCollectEffect.h"
#include "hub/lobby/LobbyDoctorManager.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyMiniGameManager.h"
#include "hub/lobby/LobbyPatientManager.h"
#include "hub/lobby/LobbyPlaceholders.h"
#include "hub/lobby/LobbyTail.h"
#include "hub/lobby/LobbyTelephone.h"
#include "hub/sticker_book/StickerDataManager.h"
#include "hub/sticker_book/StickerResourceData.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenExtension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/common/UISetter.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/GameData.h"

using Engine::Vector3;
using Tovix::Module::StickerBook::Scripts::StickerDataManager;

namespace {

constexpr float SNAP_SPEED = 0.15f;
constexpr float FILL_SPEED = 0.07f;
constexpr float SPREAD = 0.5f;
constexpr float MEDAL_SCALE = 0.3f;
constexpr int32_t LOBBY_MAP = 0;
constexpr float ZOOM = 1.5f;
constexpr double ZOOM_TIME = 0.8;
constexpr float ZOOM_HOLD = 1;
constexpr int32_t FULL_EXP_TEST = 149;
constexpr int32_t ADD_EXP_TEST = 3;

}  // namespace

void LobbyManager::Awake() { LobbyPlaceholders::ProvideOnLeaving(this); }

void LobbyManager::Start() { StartCoroutine(Init()); }

Engine::Routine LobbyManager::Init() {
    GameData* game = GameData::Instance();
    // The stored values replace those in memory, so anything that must survive a return to the
    // lobby has to be in PlayerPrefs.
    game->resultExp = Common::GetPrefsData(GameData::RESULT_EXP_KEY);
    game->allExp = Common::GetPrefsData(ALL_EXP_KEY);
    Tovix::Module::Sound::SoundManager::Instance()->InitSoundSourceData(soundSourceData);
    co_await Engine::WaitForNextFrame();

    madalEffect = false;
    if (miniGameManager) miniGameManager->SetObject();
    // A visit counts towards the next emergency only if it brought a payment. The flag is dropped
    // once counted, so the same visit is not counted twice.
    if (game->normalCure && game->resultExp > 0) {
        ++game->normalCureCountForEmergency;
        if (miniGameManager) miniGameManager->CountGameClear();
        game->normalCure = false;
    }
    if (docManagert) docManagert->Init();
    if (gauge) gauge->SetGauge();
    co_await Engine::WaitForNextFrame();

    // Needs the `medalIndex` and `otherExp` that the gauge's own SetGauge stored a frame earlier;
    // with `medalIndex` still -1 it would return at once.
    SetGauge();
    co_await Engine::WaitForNextFrame();

    if (game->preScene && *game->preScene == game->Drugroom && game->resultExp > 0) MakeTailEffect(StartPoint(3));
    // This timer and the end of the doctor's greeting can finish in either order. `_expCounted`
    // and `_greetedBeforeCount` make the later of the two ring the telephone and lower the block,
    // so that SetTelephone cannot wipe a payment that is still waiting.
    Common::DelayCallback(EXP_DELAY, Engine::Action<>(this, [this] {
        CalculationExp();
        _expCounted = true;
        if (!_greetedBeforeCount) return;
        // The greeting ended first and left the telephone and the block to this step.
        const bool leaving = patientManager && patientManager->isOutPati;
        // During a medal's presentation the block has to stay up; MedalLanded leads to
        // SetTelephone, which lowers it.
        if (leaving || madalEffect) return;
        SetTelephone();
        SetBlock(false);
    }));
    co_await Engine::WaitForNextFrame();

    LobbyTail::Play(BGM_KEY);
    Common::aniName = aniName;
    co_await Engine::WaitForNextFrame();

    if (boardManager) boardManager->SetBoard();
    if (docManagert)
        docManagert->SetDoc(game->nowDocter, Engine::Action<>(this, [this] {
                                const bool leaving = patientManager && patientManager->isOutPati;
                                if (leaving || madalEffect) return;
                                // The telephone step clears the payment: not before it is counted.
                                if (!_expCounted && GameData::Instance()->resultExp > 0) {
                                    _greetedBeforeCount = true;
                                    return;
                                }
                                SetTelephone();
                                SetBlock(false);
                            }));
    co_await Engine::WaitForNextFrame();

    // Swaps 0 and 1: |0 - 1| is 1 and |1 - 1| is 0. It has to follow SetDoc, which takes the old
    // value, and it comes before the walk ends, so the greeting already speaks for the new doctor.
    game->nowDocter = std::abs(game->nowDocter - 1);
    if (patientManager)
        patientManager->Init(Engine::Action<bool>(this, &LobbyManager::SetBlock), Engine::Action<>(this, [] {
                                 LobbyTail::Play(BGM_KEY);
                                 Common::JustFadeOutWhite();
                                 using Tovix::Module::ScreenEffect::ScreenEffectManager;
                                 if (auto* screen = ScreenEffectManager::Instance()->Extension.Get())
                                     screen->HideLoadingSprite(0);
                             }));
    if (telephoneManager) telephoneManager->Init();
    co_await Engine::WaitForNextFrame();

    // Cleared at the end, after the drug room check above has read it, so that check cannot meet
    // the same value twice.
    game->preScene.reset();
}

// An index past the list or an empty slot gives the origin, so an effect can still start.
Vector3 LobbyManager::StartPoint(size_t index) const {
    return index < effectStartPos.size() && effectStartPos[index] ? effectStartPos[index]->position() : Vector3::zero;
}

void LobbyManager::SetBlock(bool value) {
    if (block) block->SetActive(value);
}

// Memory and storage change together. Clearing only the memory would bring the payment back,
// because Init reloads it from storage.
void LobbyManager::StoreResultExp(int32_t value) {
    GameData::Instance()->resultExp = value;
    Common::SetPrefsData(GameData::RESULT_EXP_KEY, value);
}

void LobbyManager::SetGauge() {
    const GameData* game = GameData::Instance();
    LobbyGauge* g = gauge.Get();
    // A full total has no stretch left to show, and the check comes before `exp` is indexed with
    // `medalIndex`.
    if (game->allExp >= FULL_EXP || !g || g->medalIndex < 0) return;
    g->SetCount(static_cast<float>(g->otherExp), static_cast<float>(game->exp[static_cast<size_t>(g->medalIndex)]),
                true, SNAP_SPEED);
    // The stored mark makes the gauge slide in on the first visit only; later visits put it in
    // place at once.
    if (Common::GetPrefsData(GAUGE_CHECK_KEY) != 0) {
        g->InGauge02();
    } else {
        g->InGauge();
        Common::SetPrefsData(GAUGE_CHECK_KEY, 1);
    }
}

// `action` runs at the end, right after the gauge starts to move and without waiting for it. A
// full total, a missing gauge or a `medalIndex` outside the table returns earlier and does not
// invoke it.
void LobbyManager::CalculationExp(Engine::Action<> action) {
    GameData* game = GameData::Instance();
    if (game->allExp >= FULL_EXP) return;
    LobbyGauge* g = gauge.Get();
    if (!g) return;
    // Called for its effect on `otherExp`. The returned index is dropped, so `m` is the stretch
    // the gauge was last dressed for.
    g->GetMedalIndex();
    const int32_t m = g->medalIndex;
    if (m < 0 || m >= static_cast<int32_t>(game->exp.size())) return;
    const int32_t stretch = game->exp[static_cast<size_t>(m)];
    const int32_t o = g->otherExp;
    int32_t r = game->resultExp;
    if (r > 0) {
        LobbyTail::Play(GAUGE_UP_KEY);
        // Each finished scene fills one stretch at the most.
        if (stretch - o < r) {
            // With a stretch of 10, 8 points in it and a payment of 5, only 2 are taken and the
            // other 3 are dropped.
            r = stretch - o;
            game->resultExp = r;
        }
        g->SetCount(static_cast<float>(o + r), static_cast<float>(stretch), false, FILL_SPEED);
        game->allExp += r;
        // The total and the payment it used up are saved together: an app closed after this
        // step must not add the same experience again on its next start.
        Engine::PlayerPrefs::SetInt(ALL_EXP_KEY, game->allExp);
        Engine::PlayerPrefs::SetInt(GameData::RESULT_EXP_KEY, 0);
        Engine::PlayerPrefs::Save();
        // Equality is enough, because the cut above keeps the sum from passing the stretch.
        if (o + r == stretch) {
            if (patientManager) {
                patientManager->isPlaySound = false;
                // Set together with `madalEffect`, so the greeting's end in Init sees a medal
                // under way and leaves the telephone alone. The sound switched off above comes
                // back once the medal has landed or the collection show has closed.
                patientManager->isOutPati = true;
            }
            madalEffect = true;
            SetBlock(true);
            // A random spot within 0.5 of the centre on both axes. The same value goes to the
            // store and to the flight, so the medal lands where its sticker is kept.
            const Vector3 pos(Engine::Random::Range(-1.0f, 1.0f) * SPREAD, Engine::Random::Range(-1.0f, 1.0f) * SPREAD,
                              0);
            game->rewardEffect = m;
            if (StickerDataManager* store = stickerManager.Get()) {
                // One above the highest order on the board, which puts the new medal over the
                // older ones.
                const int32_t order = boardManager ? boardManager->maxOrder + 1 : 0;
                store->Attach(LOBBY_MAP, m, pos, Vector3(MEDAL_SCALE, MEDAL_SCALE, MEDAL_SCALE), order, false);
                // Owned as it is placed, so an app closed during the flight keeps the medal.
                if (!store->IsOwn(m)) store->Acquire(m);
            }
            // A counter and not `madalEffect`, because that flag stays true until the next Init
            // and could not tell a side game's medal from an earlier one.
            ++_medalsBegun;
            Common::DelayCallback(PRESENTATION_DELAY, Engine::Action<>(this, [this, m, pos] { PresentMedal(m, pos); }));
        }
    } else {
        // With nothing to pay, the gauge is only set to its present count, and neither the total
        // nor the storage changes.
        g->SetCount(static_cast<float>(o), static_cast<float>(stretch), true, SNAP_SPEED);
    }
    action.Invoke();
}

void LobbyManager::PresentMedal(int32_t m, Vector3 pos) {
    const GameData* game = GameData::Instance();
    if (game->allExp < FULL_EXP) {
        // 0 of 1 is an empty gauge whatever the length of the next stretch.
        if (gauge) gauge->SetCount(0, 1, false, SNAP_SPEED);
    } else {
        if (gauge) gauge->OutGauge();
        if (docManagert) docManagert->SetDocAni("joy", true);
        LobbyTail::Play(LobbyDoctorManager::JoyKey());
    }
    LobbyTail::Play(REWARD_KEY);
    // Without a board there is no flight to wait for, so the landing follows at once and the block
    // still comes down.
    if (boardManager)
        boardManager->MoveMedal(m, pos, Engine::Action<>(this, [this] { MedalLanded(); }));
    else
        MedalLanded();
}

void LobbyManager::MedalLanded() {
    StickerDataManager* store = stickerManager.Get();
    const size_t owned = store ? store->GetOwnStickerIdList().size() : 0;
    // Without resource data the total is -1, which no count of owned stickers equals, so the
    // collection show cannot start by mistake with 0 owned.
    const int32_t all = stickerResourceData ? stickerResourceData->Count() : -1;
    if (static_cast<int32_t>(owned) == all) {
        // The show calls SetTelephone itself when its popup closes. The patients' sound returns
        // only after that.
        PlayEffect(Engine::Action<>(this, [this] {
            if (patientManager) patientManager->isPlaySound = true;
        }));
        return;
    }
    LobbyTail::Play(LobbyDoctorManager::JoyKey());
    if (docManagert) docManagert->SetDocAni("joy", false);
    SetTelephone();
    if (patientManager) patientManager->isPlaySound = true;
}

// `otherExp` still holds the points from before the payment and `resultExp` the part that was
// taken, so their sum tells whether the stretch was filled. In a stretch of 10, 4 + 5 is 9 and the
// telephone is checked now; 5 + 5 is 10, a medal is on its way and only the payment is cleared.
void LobbyManager::CheckTelephone() {
    const GameData* game = GameData::Instance();
    const LobbyGauge* g = gauge.Get();
    const bool inRange = g && g->medalIndex >= 0 && g->medalIndex < static_cast<int32_t>(game->exp.size());
    if (inRange && g->otherExp + game->resultExp < game->exp[static_cast<size_t>(g->medalIndex)]) {
        SetTelephone();
    } else {
        // The medal's presentation checks the telephone once it has landed.
        StoreResultExp(0);
    }
}

// Once enough cures are counted, one emergency is offered on two calls of this method. With
// `emergencyChance` at 0, the first call picks a row, sets the chance to 1 and rings. The second
// lowers it to 0, rings the same row again and restarts the count of cures. The first row ever is
// random; later ones follow in turn and wrap to 0 after the last. The payment is cleared whether
// or not the telephone rang.
void LobbyManager::SetTelephone() {
    SetBlock(false);
    GameData* game = GameData::Instance();
    if (game->normalCureCountForEmergency > CURES_BEFORE_CALL) {
        if (game->emergencyChance <= 0) {
            game->emergencyIndex = game->emergencyIndex < 0 ? Engine::Random::Range(0, EMERGENCY_ROWS)
                                                            : (game->emergencyIndex + 1) % EMERGENCY_ROWS;
            game->emergencyChance = 1;
        } else if (--game->emergencyChance <= 0) {
            game->normalCureCountForEmergency = 0;
        }
        LobbyTail::Play(Engine::Format(EMERGENCY_FORMAT, game->nowDocter));
        RingTelephone(game->emergencyIndex);
    }
    StoreResultExp(0);
}

void LobbyManager::RingTelephone(int32_t index) {
    GameData* game = GameData::Instance();
    if (index < 0 || index >= static_cast<int32_t>(game->emergencyList.size())) return;
    if (docManagert) docManagert->SetDocAni("surprise", true);
    // The row's second column is an index into `patientList`. Only the row number is checked
    // above, so the table has to hold valid patient indices.
    game->runChar = game->patientList[static_cast<size_t>(game->emergencyList[static_cast<size_t>(index)][1])];
    if (telephoneManager)
        telephoneManager->OnTelephone(game->nowDocter, index, Engine::Action<>(this, [this] {
                                          if (docManagert) docManagert->SetDocAni("idle", true);
                                      }));
}

void LobbyManager::OnClick(int32_t index) {
    // Raised before anything else so that a second tap cannot open another game. A side game keeps
    // it up until SideGameEnded, and the scene changes leave with it raised.
    SetBlock(true);
    if (telephoneManager) telephoneManager->OffTelephone();
    GameData* game = GameData::Instance();
    if (index >= 0 && index < DRUG_ROOM_BUTTON) {
        if (index == LobbyMiniGameManager::FLOOR - 1 && miniGameManager) {
            // Rewind has to come first, since a killed sequence has nothing left to rewind.
            miniGameManager->sequenceGuide.Rewind();
            miniGameManager->sequenceGuide.Kill();
        }
        BaseLifeCycle* host =
            index < static_cast<int32_t>(popupPlay.size()) ? popupPlay[static_cast<size_t>(index)].Get() : nullptr;
        // No game can start and so no end callback will come, which is why the block is lowered
        // here.
        if (!host) {
            SetBlock(false);
            return;
        }
        if (patientManager) patientManager->isPlaySound = false;
        host->gameObject()->SetActive(true);
        host->Init(0, Engine::Action<>(this, [this, index] { SideGameEnded(index); }));
    } else if (index == DRUG_ROOM_BUTTON) {
        // Init reads this flag on the way back and counts the visit if it paid anything.
        game->normalCure = true;
        UISetter::OnMoveToScene(game->Drugroom, UISetter::ScreenEffectType::LoadingProgress);
    } else if (index == STICKER_BOOK_BUTTON) {
        game->normalCure = true;
        UISetter::OnMoveToScene(game->Reward, UISetter::ScreenEffectType::Fade);
    }
}

void LobbyManager::SideGameEnded(int32_t index) {
    if (index < static_cast<int32_t>(popupPlay.size()) && popupPlay[static_cast<size_t>(index)])
        popupPlay[static_cast<size_t>(index)]->gameObject()->SetActive(false);
    MakeTailEffect(StartPoint(static_cast<size_t>(index)));
    if (patientManager) patientManager->isPlaySound = true;
    // The delay gives the tail time to fly before the gauge moves, as on the return from the drug
    // room.
    Common::DelayCallback(EXP_DELAY, Engine::Action<>(this, [this] {
                              const int32_t begun = _medalsBegun;
                              // CalculationExp clears only the stored payment; this callback
                              // clears the one in memory as well, so that it is not added again.
                              CalculationExp(Engine::Action<>(this, [] { StoreResultExp(0); }));
                              // Without a medal to present nothing else gives the lobby back.
                              if (_medalsBegun == begun) SetBlock(false);
                          }));
}

void LobbyManager::MakeTailEffect(const Vector3& startPos) {
    // Both callers start the tail before the payment is added, so the payment that completes the
    // total still gets its trail.
    const bool trail = GameData::Instance()->allExp < FULL_EXP;
    LobbyTail::Start(this, _tail, startPos, gauge ? gauge->GetIconTransform() : nullptr, trail);
}

// Zooms in on the board, whitens the screen, holds, zooms back out and opens the collection popup.
// Each step starts in the callback of the one before it, and `callback` runs last, after the
// telephone step.
void LobbyManager::PlayEffect(Engine::Action<> callback) {
    Engine::Transform* view = transform();
    const Vector3 board = boardManager ? boardManager->transform()->position() : Vector3::zero;
    Engine::Tweens::Scale(view, ZOOM, ZOOM_TIME);
    // Scaling by 1.5 also pushes the board away from the view's origin: at (2, 1) it ends at (3,
    // 1.5). Moving the view by (-3, -1.5) brings it to the centre. The scale tween takes the same
    // time, so one completion serves both.
    Engine::Tweens::Move(view, board * -ZOOM, ZOOM_TIME).OnComplete(Engine::Action<>(this, [this, callback] {
        Common::FadeInWithWhite(Engine::Action<>(this, [this, callback] {
            LobbyTail::Play(BOARD_KEY);
            if (boardManager)
                if (auto* sk = boardManager->gameObject()->GetComponent<Engine::SkeletonAnimation>())
                    sk->SetAnimation(0, "special", true);
            Common::DelayCallback(ZOOM_HOLD, Engine::Action<>(this, [this, callback] {
                                      Engine::Tweens::Scale(transform(), 1.0f, ZOOM_TIME);
                                      Engine::Tweens::Move(transform(), Vector3::zero, ZOOM_TIME)
                                          .OnComplete(Engine::Action<>(this, [this, callback] {
                                              LobbyTail::Play(COLLECTION_KEY);
                                              LobbyCollectEffect* popup = collectEffect.Get();
                                              // Kept in a variable because it has two ways to run:
                                              // when the popup has closed, or at once if there is
                                              // none. Either way SetTelephone lowers the block.
                                              Engine::Action<> closed(this, [this, callback] {
                                                  if (boardEffect) boardEffect->SetActive(true);
                                                  if (docManagert && docManagert->nowDoc)
                                                      docManagert->nowDoc->SetAnimation(0, Common::GetAniName("idle"),
                                                                                        true);
                                                  SetTelephone();
                                                  callback.Invoke();
                                              });
                                              if (!popup) {
                                                  closed.Invoke();
                                                  return;
                                              }
                                              // Disappear leaves the object inactive, so it is
                                              // switched on again before each Appear.
                                              popup->gameObject()->SetActive(true);
                                              popup->Appear({}, closed);
                                          }));
                                  }));
        }));
    }));
}

void LobbyManager::FullExp() {
    GameData* game = GameData::Instance();
    game->allExp = FULL_EXP_TEST;
    Common::SetPrefsData(ALL_EXP_KEY, game->allExp);
    if (StickerDataManager* store = stickerManager.Get()) {
        // 149 / 10 is 14 in whole numbers, so ids 0 to 13 are placed, with orders 10 to 23. Ids
        // already owned are not acquired again.
        for (int32_t id = 0; id < FULL_EXP_TEST / 10; ++id) {
            if (!store->IsOwn(id)) store->Acquire(id);
            const Vector3 pos(Engine::Random::Range(-1.0f, 1.0f) * SPREAD, Engine::Random::Range(-1.0f, 1.0f) * SPREAD,
                              0);
            store->Attach(LOBBY_MAP, id, pos, Vector3(MEDAL_SCALE, MEDAL_SCALE, MEDAL_SCALE), 10 + id, false);
        }
    }
    // Brings `medalIndex` and `otherExp` in line with the new total before CalculationExp uses
    // them.
    if (gauge) gauge->SetGauge();
    CalculationExp();
}

void LobbyManager::AddExp() {
    // Set in memory only; the points then take the usual path, with the cut at the stretch's end
    // and a medal if it fills.
    GameData::Instance()->resultExp = ADD_EXP_TEST;
    CalculationExp();
}

void LobbyManager::ResetData() {
    // Removes every stored key, not just the lobby's. The values already in GameData stay until
    // the next Init reloads them.
    Engine::PlayerPrefs::DeleteAll();
    Engine::PlayerPrefs::Save();
}

void LobbyManager::TestMiniGame() {
    if (emergencyInfo.size() < 2 || !emergencyInfo[1] || !miniGameManager) return;
    // The second dropdown picks the game, and the remainder wraps its value into the valid slots.
    miniGameManager->SetRandGame(emergencyInfo[1]->value() % LobbyMiniGameManager::SLOT_COUNT);
}

void LobbyManager::TestEmergence() {
    if (emergencyInfo.empty() || !emergencyInfo[0]) return;
    // Rings directly and so leaves the count of cures, the chance and the current row of
    // SetTelephone as they were.
    RingTelephone(emergencyInfo[0]->value() % EMERGENCY_ROWS);
}

void LobbyManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyManager>("LobbyManager")
        .Base<Engine::Behaviour>()
        .Field("soundSourceData", &LobbyManager::soundSourceData)
        .Field("popupPlay", &LobbyManager::popupPlay)
        .Field("patientManager", &LobbyManager::patientManager)
        .Field("telephoneManager", &LobbyManager::telephoneManager)
        .Field("docManagert", &LobbyManager::docManagert)
        .Field("miniGameManager", &LobbyManager::miniGameManager)
        .Field("boardManager", &LobbyManager::boardManager)
        .Field("gauge", &LobbyManager::gauge)
        .Field("stickerManager", &LobbyManager::stickerManager)
        .Field("stickerResourceData", &LobbyManager::stickerResourceData)
        .Field("collectEffect", &LobbyManager::collectEffect)
        .Field("block", &LobbyManager::block)
        .Field("boardEffect", &LobbyManager::boardEffect)
        .Field("effectStartPos", &LobbyManager::effectStartPos)
        .Field("aniName", &LobbyManager::aniName)
        .Field("emergencyInfo", &LobbyManager::emergencyInfo)
        .Method<int32_t>("OnClick", &LobbyManager::OnClick)
        .Method("FullExp", &LobbyManager::FullExp)
        .Method("AddExp", &LobbyManager::AddExp)
        .Method("ResetData", &LobbyManager::ResetData)
        .Method("TestMiniGame", &LobbyManager::TestMiniGame)
        .Method("TestEmergence", &LobbyManager::TestEmergence);
}
