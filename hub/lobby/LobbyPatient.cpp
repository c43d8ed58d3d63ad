/*
 * Moves one patient's figure through the lobby and picks its animations by its disease. StartWalk
 * places the figure and starts CWalk, which carries it in a straight line to its goal and then
 * either seats it or clears its disease and reports that it has left. SetSit puts it on its seat
 * without a walk. The disease has to be set before any of these, because the animation names are
 * built from it, and a cured patient is also dressed with the choices left in Common::tempList.
 */
#include "hub/lobby/LobbyPatient.h"

#include <array>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

using Engine::Vector3;

namespace {

// These diseases are the ones Dress treats specially; the numbers are places in GameData's
// `cureName`, as DiseaseName uses them.
constexpr int32_t THORN = 6;
constexpr int32_t EYES = 7;
constexpr int32_t OCTOPUS = 14;
// The order matters: the numbers in Common::tempList are used as places in this table and, for the
// eyes, in the next one.
constexpr std::array<const char*, 4> BANDS = {"band_bear", "band_strawberry", "band_star", "band_heart"};
constexpr std::array<const char*, 3> GLASSES = {"glasses_circle", "glasses_square", "glasses_heart"};

}  // namespace

void LobbyPatient::Awake() { sk = gameObject()->GetComponent<Engine::SkeletonAnimation>(); }

// Looked up on first use and then kept. While none is found, each call searches again, and
// SetTouch does nothing.
Tovix::Module::Input::UserInput* LobbyPatient::UserInput() {
    if (!_userInput) _userInput = gameObject()->GetComponent<Tovix::Module::Input::UserInput>();
    return _userInput.Get();
}

void LobbyPatient::SetTouch(bool value) {
    if (auto* touch = UserInput()) touch->SetInteractable(value);
}

void LobbyPatient::SetOrder(int32_t order) {
    if (sk) sk->sortingOrder = order;
}

// A disease of -1, the value left after a patient has gone, or one past the table gives an empty
// name.
std::string LobbyPatient::DiseaseName() const {
    const auto& names = GameData::Instance()->cureName;
    return disease >= 0 && disease < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(disease)]
                                                                        : std::string();
}

std::string LobbyPatient::AniName(const std::string& state) const {
    return Common::GetAniName(state + "_" + DiseaseName());
}

void LobbyPatient::SetSit(const Vector3& endPos, int32_t order) {
    transform()->SetPosition(endPos);
    SetOrder(order);
    Common::SetAnimation(sk.Get(), AniName("idle_1"), true);
    SetTouch(true);
}

// The figure cannot be touched while walking and is drawn one step above its seat's order, which
// CWalk restores on sitting down.
void LobbyPatient::StartWalk(const Vector3& startPos, const Vector3& endPos, int32_t order, int32_t type,
                             Engine::Action<> act, Engine::Action<> sitCallback) {
    SetTouch(false);
    if (Engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(true);
    transform()->SetPosition(startPos);
    SetOrder(order + 1);
    // An earlier walk is stopped first; two running at once would both move the figure, each
    // toward its own goal.
    StopCoroutine(_walk);
    _walk = StartCoroutine(CWalk(startPos, endPos, order, type, std::move(act), std::move(sitCallback)));
}

// The arguments are taken by value because the routine goes on after StartWalk has returned, when
// references to its parameters would no longer be valid.
Engine::Routine LobbyPatient::CWalk(Vector3 startPos, Vector3 endPos, int32_t order, int32_t type, Engine::Action<> act,
                                    Engine::Action<> sitCallback) {
    const Vector3 dir = (endPos - startPos).normalized();
    // A patient on the way to a seat faces the normal way; any other walk is mirrored.
    transform()->SetLocalScale(type == SIT ? Vector3::one : Vector3(-1, 1, 1));
    if (type == CURED) {
        Dress();
        Common::SetAnimation(sk.Get(), AniName("walk_done"), true);
    } else {
        Common::SetAnimation(sk.Get(), AniName("walk_sick"), true);
    }
    while (true) {
        // The step is scaled by the frame time, so the pace does not depend on the frame rate: at
        // a speed of 2, a frame of 0.05 s moves the figure 0.1.
        transform()->SetPosition(transform()->position() + dir * speed * Engine::Time::deltaTime());
        if (Vector3::Distance(transform()->position(), endPos) < ARRIVED) break;
        co_await Engine::WaitForNextFrame();
    }
    if (type != SIT) {
        // The disease is cleared before the callback, so code run by it already finds this figure
        // without a patient. `sitCallback` is not called on this path, just as `act` is not called
        // for a seated patient.
        disease = -1;
        act.Invoke();
        co_return;
    }
    SetOrder(order);
    if (Engine::SkeletonAnimation* figure = sk.Get()) {
        // Sitting down plays once, and the idle loop is queued behind it on the same track.
        figure->SetAnimation(0, AniName("sit"), false);
        figure->AddAnimation(0, AniName("idle_1"), true, 0);
    }
    SetTouch(true);
    sitCallback.Invoke();
    // The walk ends within ARRIVED of the goal, so this closes the remaining gap and puts the
    // figure exactly on its seat.
    transform()->SetPosition(endPos);
}

// Uses the player's choices from the shared list. For the two diseases with bands, entry i dresses
// slot i and a missing entry counts as 0: a list of just {2} gives slot 0 the star and the other
// slots the bear. For the eyes the first entry picks the glasses, so {1} gives the square ones and
// an empty list the round ones. A number outside its table leaves that part as it was.
void LobbyPatient::Dress() {
    Engine::SkeletonAnimation* figure = sk.Get();
    if (!figure) return;
    const std::vector<int32_t>& chosen = Common::tempList;
    if (disease == THORN || disease == OCTOPUS) {
        for (int32_t i = 0; i < BAND_SLOTS; ++i) {
            const int32_t kind = i < static_cast<int32_t>(chosen.size()) ? chosen[static_cast<size_t>(i)] : 0;
            if (kind < 0 || kind >= static_cast<int32_t>(BANDS.size())) continue;
            Common::SetSkeletonSlot(figure, Engine::Format("bands_{0}", i), BANDS[static_cast<size_t>(kind)]);
        }
    } else if (disease == EYES) {
        const int32_t frame = chosen.empty() ? 0 : chosen.front();
        if (frame >= 0 && frame < static_cast<int32_t>(GLASSES.size()))
            Common::ChangeSkeletonSkin(figure, GLASSES[static_cast<size_t>(frame)]);
    }
}

void LobbyPatient::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyPatient>("LobbyPatient")
        .Base<Engine::Behaviour>()
        .Field("disease", &LobbyPatient::disease)
        .Field("sitIndex", &LobbyPatient::sitIndex)
        .Field("speed", &LobbyPatient::speed);
}
