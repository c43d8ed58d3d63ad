/*
 * Fills the five lobby seats, from the saved places or by drawing figures, and moves patients in,
 * out and on to their cure. Init has to run first: it hides the figures, seats them and, when
 * Common holds a patient's name, walks that patient out and plans a newcomer. Two records of the
 * seats are kept in step, canSit for this visit and GameData's savePati for the next one. A figure
 * counts as present while its parent object is active. A tap shuts input until the next Init, and
 * MoveScene then leads to the scene of the ailment.
 */
#include "hub/lobby/LobbyPatientManager.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Dropdown.h"
#include "hub/lobby/LobbyGauge.h"
#include "hub/lobby/LobbyManager.h"
#include "hub/lobby/LobbyPatient.h"
#include "hub/lobby/LobbyTail.h"
#include "hub/lobby/LobbyTelephone.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/common/SplitAt.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"
#include "stage/tools/RandArr.h"

using Engine::Vector3;

namespace {

constexpr int32_t EMERGENCY_ONLY = 100;
// Bounds the search for a free seat in SetPatientWalk, so a loop of random draws ends even if luck
// or canSit offers nothing.
constexpr int SEAT_DRAWS = 1000;
// An index into sitOrder and not a sorting order itself: sitOrder[5] is 28, below the 31 and 35 of
// the seats.
constexpr int32_t WALK_OUT_ORDER = 5;
constexpr int32_t RAISED_ORDER = 2;

// Null both for a null patient and for a figure without a parent, so callers need just one check.
Engine::GameObject* ParentOf(const LobbyPatient* pati) {
    Engine::Transform* parent = pati ? pati->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

void ShowParent(const LobbyPatient* pati, bool value) {
    if (Engine::GameObject* parent = ParentOf(pati)) parent->SetActive(value);
}

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// A missing entry or an empty reference gives the origin, so a short list moves a figure to (0, 0,
// 0) and doesn't crash.
Vector3 LobbyPatientManager::Point(const std::vector<Engine::Ref<Engine::Transform>>& list, size_t i) const {
    return i < list.size() && list[i] ? list[i]->position() : Vector3::zero;
}

bool LobbyPatientManager::Shown(int32_t figure) const {
    if (figure < 0 || figure >= static_cast<int32_t>(patients.size())) return false;
    const Engine::GameObject* parent = ParentOf(patients[static_cast<size_t>(figure)].Get());
    return parent && parent->activeSelf();
}

// The result is saved as charId, and Init later uses that number as an index into `patients`. The
// two lists must therefore keep the same order, or a saved place would bring back another figure.
int32_t LobbyPatientManager::CharId(const LobbyPatient* pati) {
    const auto& names = GameData::Instance()->patientList;
    const auto it = pati ? std::find(names.begin(), names.end(), pati->gameObject()->name()) : names.end();
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
}

// The order matters: all figures are hidden before seating, since Shown decides who can still be
// drawn, and the seats are filled before the returning patient leaves, since WalkOut frees the
// seat recorded in sitIndex.
void LobbyPatientManager::Init(Engine::Action<bool> act, Engine::Action<> callback) {
    isFinish = true;
    seq.Kill();
    setBlock = std::move(act);
    for (auto& ref : patients) {
        LobbyPatient* pati = ref.Get();
        if (!pati) continue;
        ShowParent(pati, false);
        if (auto* touch = pati->UserInput())
            touch->onPress.AddListener(Engine::Action<Tovix::Module::Input::UserInput*>(
                this, [this, p = Engine::Ref<LobbyPatient>(pati)](Tovix::Module::Input::UserInput*) {
                    // The listener holds a Ref and tests it at the time of the tap, as the figure
                    // may be gone by then.
                    if (p) OnTap(p.Get());
                }));
    }

    GameData* game = GameData::Instance();
    if (game->savePati) {
        // Works on a copy because SetPatientSit writes into savePati through SavePati while the
        // places are being read.
        const std::vector<SaveChar> places = *game->savePati;
        for (int32_t seat = 0; seat < SEATS && seat < static_cast<int32_t>(places.size()); ++seat) {
            const SaveChar& place = places[static_cast<size_t>(seat)];
            // A charId of -1 is how DeleteSavePati marks an empty place; the seat is skipped and
            // stays free in canSit.
            if (place.charId < 0 || place.charId >= static_cast<int32_t>(patients.size())) continue;
            LobbyPatient* pati = patients[static_cast<size_t>(place.charId)].Get();
            if (!pati) continue;
            // Has to precede SetPatientSit, which saves the figure's current disease.
            pati->disease = place.disease;
            SetPatientSit(pati, seat);
        }
    } else {
        // The list must exist at full size before the first patient sits, because SavePati does
        // nothing without it.
        game->savePati = std::vector<SaveChar>(SEATS);
        for (int32_t seat = 0; seat < SEATS; ++seat) {
            (*game->savePati)[static_cast<size_t>(seat)] = SaveChar{};
            // Seating one at a time lets each draw see the figures and ailments already placed.
            // When no figure fits, the null result is ignored and the seat stays empty.
            SetPatientSit(GetRandomPatient(), seat);
        }
    }

    isOutPati = false;
    if (!Common::patiName.empty()) {
        if (game->nextScene && !game->nextScene->empty()) {
            const std::vector<std::string> parts = SplitAt(*game->nextScene, '.');
            // The ailment is recovered from the scene name: "107.Thorn" is split at the dot,
            // "Thorn" becomes "thorn", and its position in cureName is the disease number. A name
            // not found there gives -1.
            const std::string cure = parts.size() > 1 ? Lower(parts[1]) : std::string();
            const auto it = std::find(game->cureName.begin(), game->cureName.end(), cure);
            for (auto& ref : patients)
                if (ref && ref->gameObject()->name() == Common::patiName)
                    ref->disease = it == game->cureName.end() ? -1 : static_cast<int32_t>(it - game->cureName.begin());
        }
        isOutPati = true;
        // Must come before patiName is cleared, as the name is passed by reference. Any result
        // above 0 counts as cured.
        GoOutChracter(Common::patiName, game->resultExp > 0 ? LobbyPatient::CURED : LobbyPatient::NOT_CURED);
        // Clearing the name and the next scene keeps a later Init from walking the same patient
        // out again.
        Common::patiName.clear();
        game->nextScene.reset();
        // GetRandomPatient passes over the leaving patient as long as its parent is still shown.
        Common::DelayCallback(NEXT_PATIENT_SECONDS, Engine::Action<>(this, [this] { CreatePati(); }));
    }
    callback.Invoke();
    SetSequence();
}

void LobbyPatientManager::OnTap(LobbyPatient* pati) {
    // isFinish goes false on the first tap and is set again only by Init, so one patient is picked
    // per visit.
    if (!isFinish) return;
    isFinish = false;
    SetUserInput(false);
    GameData* game = GameData::Instance();
    if (pati->disease >= 0 && pati->disease < static_cast<int32_t>(game->cureScene.size()))
        game->SetNextScene(game->cureScene[static_cast<size_t>(pati->disease)]);
    LobbyTail::Play(SELECT_KEY);
    setBlock.Invoke(true);
    MoveScene(pati);
}

// The seat and its saved place are left alone, so the next Init seats this patient again before it
// walks out from its cure.
void LobbyPatientManager::MoveScene(LobbyPatient* pati) {
    if (!pati) return;
    if (Engine::SkeletonAnimation* sk = pati->sk.Get()) sk->sortingOrder += RAISED_ORDER;
    if (LobbyTelephone* telephone = telephoneManager.Get()) telephone->OffTelephone();
    GameData* game = GameData::Instance();
    Common::docIndex = game->nowDocter;
    SetUserInput(false);
    if (pati->disease >= 0 && pati->disease < static_cast<int32_t>(game->curePati.size())) {
        // The row names two patients for the ailment, and patiIndex becomes the column, 0 or 1,
        // that holds this one's name. With no match patiIndex keeps its former value.
        const auto& pair = game->curePati[static_cast<size_t>(pati->disease)];
        for (int32_t c = 0; c < 2; ++c)
            if (pair[static_cast<size_t>(c)] == pati->gameObject()->name()) Common::patiIndex = c;
    }
    if (Engine::SkeletonAnimation* sk = pati->sk.Get()) {
        // The track is emptied first so that the idle loop doesn't go on; the figure stands up
        // once and the looping walk is queued behind it.
        sk->ClearTrack(0);
        sk->SetAnimation(0, pati->AniName("standup"), false);
        sk->AddAnimation(0, pati->AniName("walk_sick"), true, 0);
    }
    Engine::Ref<LobbyPatient> leaving(pati);
    // Copied out so that the choice of scene at the end doesn't depend on the figure still
    // existing.
    const int32_t disease = pati->disease;
    // The tween's own value is unused; it serves as a 1.5 s clock. Each update moves the figure by
    // 2 units per second, about 3 units to the right in all.
    Engine::Tweens::To(
        pati, [] { return 0.0f; }, [](float) {}, 1.0f, LEAVE_SECONDS)
        .OnUpdate(Engine::Action<>(pati,
                                   [leaving] {
                                       if (!leaving) return;
                                       Engine::Transform* tr = leaving->transform();
                                       tr->SetPosition(tr->position() +
                                                       Vector3(LEAVE_SPEED * Engine::Time::deltaTime(), 0, 0));
                                   }))
        .OnComplete(Engine::Action<>(this, [disease] {
            GameData* data = GameData::Instance();
            data->normalCure = true;
            if (disease >= 0 && disease < static_cast<int32_t>(data->cureScene.size()))
                UISetter::OnMoveToScene(data->cureScene[static_cast<size_t>(disease)],
                                        UISetter::ScreenEffectType::LoadingProgress);
        }));
}

// Draws from a queue in GameData that outlives the lobby, so turns carry over between visits. The
// result has its disease set but is still hidden and has no seat; the caller does both. Null means
// that no figure is free with an ailment nobody else has.
LobbyPatient* LobbyPatientManager::GetRandomPatient() {
    GameData* game = GameData::Instance();
    std::vector<int32_t>& order = game->patiSequenceList;
    if (order.empty()) {
        for (int32_t i = 0; i < WAITING_FIGURES; ++i) order.push_back(i);
        // Shuffles by moving a randomly chosen entry to the end nine times; every figure stays in
        // the list exactly once.
        for (int32_t i = 0; i < WAITING_FIGURES; ++i) {
            const int32_t r = Engine::Random::Range(0, WAITING_FIGURES);
            const int32_t moved = order[static_cast<size_t>(r)];
            order.erase(order.begin() + r);
            order.push_back(moved);
        }
    }
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t c = order[k];
        if (c < 0 || c >= static_cast<int32_t>(patients.size()) || !patients[static_cast<size_t>(c)]) continue;
        bool free = !Shown(c);
        // lala_small and martha never wait together.
        if (c == MARTHA) free = free && !Shown(LALA_SMALL);
        if (c == LALA_SMALL) free = free && !Shown(MARTHA);
        if (!free) continue;
        const int32_t e = PickAilment(c, [this](int32_t entry) { return CheckCure(entry); });
        // A figure with no ailment to take keeps its place in the queue and is tried early again
        // next time.
        if (e == NO_AILMENT) continue;
        LobbyPatient* pati = patients[static_cast<size_t>(c)].Get();
        pati->disease = e;
        // Whoever is chosen goes to the back, so the others get their turn first. Changing the
        // list inside the loop is fine because the method returns at once.
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(k));
        order.push_back(c);
        return pati;
    }
    return nullptr;
}

bool LobbyPatientManager::CheckCure(int32_t index) const {
    // The cast turns -1 into 4294967295, so one comparison refuses negative entries as well as
    // those above 100.
    if (static_cast<uint32_t>(index) > EMERGENCY_ONLY) return false;
    // Hidden figures are compared too: a disease left on one that has gone would keep that ailment
    // from everyone else.
    for (int32_t figure = 0; figure < WAITING_FIGURES && figure < static_cast<int32_t>(patients.size()); ++figure)
        if (patients[static_cast<size_t>(figure)] && patients[static_cast<size_t>(figure)]->disease == index)
            return false;
    return true;
}

// A null patient, a seat out of range or a taken seat changes nothing.
void LobbyPatientManager::SetPatientSit(LobbyPatient* pati, int32_t index) {
    if (!pati || index < 0 || index >= SEATS || !canSit[static_cast<size_t>(index)]) return;
    ShowParent(pati, true);
    pati->SetSit(Point(sitPos, static_cast<size_t>(index)), sitOrder[static_cast<size_t>(index)]);
    pati->sitIndex = index;
    canSit[static_cast<size_t>(index)] = false;
    SavePati(index, CharId(pati), pati->disease);
}

void LobbyPatientManager::CreatePati() {
    if (!CheckEmptySit()) {
        isOutPati = false;
        return;
    }
    if (LobbyPatient* pati = GetRandomPatient()) {
        ShowParent(pati, true);
        SetPatientWalk(pati, pati->disease);
    }
}

// The seat is claimed as the walk starts, not on arrival, so that a second newcomer can't be given
// the same one.
void LobbyPatientManager::SetPatientWalk(LobbyPatient* pati, int32_t disease) {
    if (!pati) return;
    int32_t seat = -1;
    // With one seat free out of five a draw hits it one time in five, so 1000 draws practically
    // always find it.
    for (int draw = 0; draw < SEAT_DRAWS && seat < 0; ++draw) {
        const int32_t r = Engine::Random::Range(0, SEATS);
        if (canSit[static_cast<size_t>(r)]) seat = r;
    }
    if (seat < 0) return;
    pati->disease = disease;
    const size_t s = static_cast<size_t>(seat);
    // For seat 3, startPosIndex gives 1, so the patient enters at startPos[1] and heads for
    // sitPos[3] with sorting order 35.
    pati->StartWalk(Point(startPos, static_cast<size_t>(startPosIndex[s])), Point(sitPos, s), sitOrder[s],
                    LobbyPatient::SIT, {}, Engine::Action<>(this, [this] {
                        if (LobbyManager* lobby = lobbyManager.Get()) lobby->CheckTelephone();
                    }));
    pati->sitIndex = seat;
    const std::string& name = pati->gameObject()->name();
    // Plasters left from an earlier thorn cure come off.
    if (name == "donna" || name == "bell")
        for (int32_t i = 0; i < LobbyPatient::BAND_SLOTS; ++i)
            Common::SetSkeletonSlot(pati->sk.Get(), Engine::Format("bands_{0}", i), "");
    canSit[s] = false;
    SavePati(seat, CharId(pati), disease);
}

// Takes the first figure with this name and does nothing when there is none. Only a cured patient
// sends off a trail toward the gauge.
void LobbyPatientManager::GoOutChracter(const std::string& str, int32_t type) {
    LobbyPatient* pati = nullptr;
    for (auto& ref : patients)
        if (ref && ref->gameObject()->name() == str) {
            pati = ref.Get();
            break;
        }
    if (!pati) return;
    if (type == LobbyPatient::CURED) {
        // The trail begins one unit above the point where the leaving patient starts its walk.
        const Vector3 from = Point(startPos, 2) + Vector3(0, 1, 0);
        LobbyTail::Start(this, _tail, from, gauge ? gauge->GetIconTransform() : nullptr,
                         GameData::Instance()->allExp < LobbyManager::FULL_EXP);
    }
    WalkOut(pati, type);
}

void LobbyPatientManager::WalkOut(LobbyPatient* pati, int32_t type) {
    // The seat is freed before the walk begins, so a newcomer may head for it meanwhile. A figure
    // that never sat has sitIndex -1, which both calls ignore.
    ClearSitIndex(pati->sitIndex);
    DeleteSavePati(pati->sitIndex);
    Engine::Ref<LobbyPatient> leaving(pati);
    pati->StartWalk(Point(startPos, 2), Point(sitPos, 5), sitOrder[WALK_OUT_ORDER], type,
                    Engine::Action<>(this, [leaving] { ShowParent(leaving.Get(), false); }), {});
}

// Tries the columns in the order given by diseaseArr, or from left to right without it. Columns
// past the end of a row are skipped, so rows may differ in length: with order {2, 0, 1} and row
// {3, 7}, column 2 is passed over, then 3 is offered to `accept`, then 7.
int32_t LobbyPatientManager::PickAilment(int32_t charId, const std::function<bool(int32_t)>& accept) {
    const auto& table = GameData::Instance()->patientCureList;
    if (charId < 0 || charId >= static_cast<int32_t>(table.size())) return NO_AILMENT;
    const auto& row = table[static_cast<size_t>(charId)];
    if (diseaseArr) diseaseArr->Init();
    const size_t columns = diseaseArr ? diseaseArr->index.size() : row.size();
    for (size_t i = 0; i < columns; ++i) {
        const int32_t column = diseaseArr ? diseaseArr->index[i] : static_cast<int32_t>(i);
        if (column < 0 || column >= static_cast<int32_t>(row.size())) continue;
        const int32_t e = row[static_cast<size_t>(column)];
        if (accept(e)) return e;
    }
    return NO_AILMENT;
}

void LobbyPatientManager::SavePati(int32_t index, int32_t charId, int32_t disease) {
    GameData* game = GameData::Instance();
    if (!game->savePati || index < 0 || index >= static_cast<int32_t>(game->savePati->size())) return;
    (*game->savePati)[static_cast<size_t>(index)] = SaveChar{charId, disease};
}

void LobbyPatientManager::DeleteSavePati(int32_t index) { SavePati(index, -1, -1); }

void LobbyPatientManager::ClearSitIndex(int32_t index) {
    if (index >= 0 && index < SEATS) canSit[static_cast<size_t>(index)] = true;
}

bool LobbyPatientManager::CheckEmptySit() const {
    return std::any_of(canSit.begin(), canSit.end(), [](bool free) { return free; });
}

void LobbyPatientManager::SetUserInput(bool value) {
    for (auto& ref : patients)
        if (ref)
            if (auto* touch = ref->UserInput()) touch->SetInteractable(value);
}

void LobbyPatientManager::SetSequence() {
    // Stops the former loop first, so that calling this again doesn't leave two timers running.
    seq.Kill();
    seq = Engine::Tweens::NewSequence();
    seq.AppendInterval(IDLE_PAIR_SECONDS).AppendCallback(Engine::Action<>(this, [this] { IdlePair(); })).SetLoops(-1);
}

// The picks are positions among the patients idling now, not figure numbers. If figures 0, 2, 5, 6
// and 8 idle and the picks are 1 and 3, figures 2 and 6 act.
void LobbyPatientManager::IdlePair() {
    if (!randArr) return;
    randArr->Init();
    const auto& picks = randArr->index;
    int32_t counted = 0;
    for (auto& ref : patients) {
        LobbyPatient* pati = ref.Get();
        // The figure number comes from the distance between addresses, which needs `ref` to be a
        // reference into the vector and not a copy.
        if (!pati || !Shown(static_cast<int32_t>(&ref - patients.data())) || !pati->sk) continue;
        // Walking patients and those still in idle_2 are left out and take no number in the count.
        if (std::string(pati->sk->CurrentAnimationName(0)).find("idle_1_") == std::string::npos) continue;
        const bool acts = (picks.size() > 0 && picks[0] == counted) || (picks.size() > 1 && picks[1] == counted);
        ++counted;
        if (!acts) continue;
        // Patient "donna" with disease 3 gives the key "contents_donna_idle_2_3".
        if (isPlaySound) LobbyTail::Play(Engine::Format(IDLE_KEY_FORMAT, pati->gameObject()->name(), pati->disease));
        pati->sk->SetAnimation(0, pati->AniName("idle_2"), false);
        pati->sk->AddAnimation(0, pati->AniName("idle_1"), true, 0);
    }
}

void LobbyPatientManager::TestCreatePati() {
    if (patiInfo.size() < 2 || !patiInfo[0] || !patiInfo[1] || !CheckEmptySit()) return;
    const int32_t figure = patiInfo[0]->value();
    const int32_t cure = patiInfo[1]->value();
    if (figure < 0 || figure >= WAITING_FIGURES || figure >= static_cast<int32_t>(patients.size())) return;
    const auto& row = GameData::Instance()->patientCureList[static_cast<size_t>(figure)];
    // The chosen ailment has to be in the figure's own row; any other pairing is ignored.
    if (std::find(row.begin(), row.end(), cure) == row.end()) return;
    LobbyPatient* pati = patients[static_cast<size_t>(figure)].Get();
    if (!pati) return;
    ShowParent(pati, true);
    SetPatientWalk(pati, cure);
}

void LobbyPatientManager::TestDone() {
    if (!doneDropdown) return;
    const int chosen = doneDropdown->value();
    if (chosen < 0 || chosen >= static_cast<int>(doneDropdown->options.size())) return;
    const std::string& name = doneDropdown->options[static_cast<size_t>(chosen)].text;
    for (auto& ref : patients) {
        LobbyPatient* pati = ref.Get();
        if (!pati || pati->gameObject()->name() != name) continue;
        const int32_t e = PickAilment(CharId(pati), [](int32_t entry) { return entry >= 0; });
        // Entries above 100 are brought down to a plain disease number, so 102 becomes 2.
        // GetRandomPatient never gets such entries, since CheckCure refuses them.
        if (e != NO_AILMENT) pati->disease = e > EMERGENCY_ONLY ? e - EMERGENCY_ONLY : e;
        WalkOut(pati, LobbyPatient::CURED);
        return;
    }
}

void LobbyPatientManager::RegisterType(Engine::TypeRegistry& registry) {
    // Seat tables, canSit and the state flags aren't registered; they start from their defaults in
    // the class.
    registry.Register<LobbyPatientManager>("LobbyPatientManager")
        .Base<Engine::Behaviour>()
        .Field("lobbyManager", &LobbyPatientManager::lobbyManager)
        .Field("telephoneManager", &LobbyPatientManager::telephoneManager)
        .Field("gauge", &LobbyPatientManager::gauge)
        .Field("patients", &LobbyPatientManager::patients)
        .Field("startPos", &LobbyPatientManager::startPos)
        .Field("sitPos", &LobbyPatientManager::sitPos)
        .Field("diseaseArr", &LobbyPatientManager::diseaseArr)
        .Field("randArr", &LobbyPatientManager::randArr)
        .Field("doneDropdown", &LobbyPatientManager::doneDropdown)
        .Field("patiInfo", &LobbyPatientManager::patiInfo)
        .Method("TestCreatePati", &LobbyPatientManager::TestCreatePati)
        .Method("TestDone", &LobbyPatientManager::TestDone);
}
