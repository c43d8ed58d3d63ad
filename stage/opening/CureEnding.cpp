/*
 * Carries the treatment's result into the ending: the look is read from two strings on the stage
 * manager, the pay goes to GameData and the stored preferences, and delayed steps are tied to an
 * owner, so they lapse with it.
 */
#include "stage/opening/CureEnding.h"

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/common/SplitAt.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"
#include "stage/framework/StageManager.h"
#include "stage/tools/EffectManager.h"

using Engine::Action;

namespace CureEnding {

void Dress(Engine::SkeletonAnimation* patient) {
    StageManager* manager = StageManager::Instance();
    if (!manager || !patient) return;
    // A new skin puts the slots back at their set-up.
    if (!manager->endingSkin.empty()) patient->SetSkin(manager->endingSkin);
    if (manager->endingSlot.empty()) return;
    const std::vector<std::string> pieces = SplitAt(manager->endingSlot, ',');
    // Takes two pieces at a time: "hat,red,eye,shut," gives (hat, red) and (eye, shut). The bound
    // on i + 1 passes over an unpaired last piece, such as an empty one after the closing comma.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) Common::SetSkeletonSlot(patient, pieces[i], pieces[i + 1]);
}

void ClearLook() {
    if (StageManager* manager = StageManager::Instance()) {
        manager->endingSkin.clear();
        manager->endingSlot.clear();
    }
}

void Pay(int32_t exp) {
    GameData::Instance()->resultExp = exp;
    // The field above lasts only as long as the process; this copy outlives it.
    Common::SetPrefsData(GameData::RESULT_EXP_KEY, exp);
}

void Celebrate() {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    effects->PlayEffect(CELEBRATION_EFFECT, Engine::Vector3::zero, -1);
    // Owned by the effect manager, since the lambda uses its pointer 2 s later.
    Common::DelayCallback(CELEBRATION_AGAIN, Action<>(effects, [effects] {
                              effects->PlayEffect(CELEBRATION_EFFECT, Engine::Vector3::zero, -1);
                          }));
}

void LeaveForLobby(Engine::Behaviour* owner) {
    Common::DelayCallback(LEAVE_DELAY, Action<>(owner, [] {
                              UISetter::OnMoveToScene(GameData::Instance()->Lobby,
                                                      UISetter::ScreenEffectType::LoadingAnimation);
                          }));
}

}  // namespace CureEnding
