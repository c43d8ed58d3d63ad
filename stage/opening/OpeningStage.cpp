/*
 * Starts a cure's first or last stage. The index becomes the mode, the scene is set up and the
 * skeletons taken, then the opening runs for 0 and the ending otherwise.
 */
#include "stage/opening/OpeningStage.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/opening/CureEnding.h"

void OpeningStage::Init(int32_t index, Engine::Action<>) {
    state = index;
    SetUp();
    TakeSkeletons();
    // Reads skeletons[1], so it has to follow TakeSkeletons, which fills the array.
    if (state == 1) CureEnding::Dress(skeletons[1].Get());
    if (state == 0)
        Opening();
    else
        Ending();
    CureEnding::ClearLook();
}

void OpeningStage::Play(const std::string& key) {
    Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key);
}

void OpeningStage::Loop(Engine::SkeletonAnimation* sk, const std::string& name) {
    Common::SetSkeletonAnimation(sk, name, true, false);
}
