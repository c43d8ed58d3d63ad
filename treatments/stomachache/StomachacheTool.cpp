/*
 * Thin helpers over the sound manager, the effect manager and the tween library, used by the steps
 * of the cure. They keep no state of their own, so they can be called in any order.
 */
#include "treatments/stomachache/StomachacheTool.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ToolPattern.h"

using Tovix::Module::Sound::SoundManager;

namespace StomachacheTool {

std::string Animation(const std::string& name) { return ANIMATIONS + name; }

void Play(const std::string& key) { SoundManager::Instance()->Extension()->Play(key); }

void Stop(const std::string& key) { SoundManager::Instance()->Extension()->Stop(key); }

// The pattern "stomach_drug_{0}_chewing" with a patient object named "tom" gives
// "stomach_drug_tom_chewing"; without a patient {0} becomes an empty string.
std::string PatientKey(const std::string& pattern, const Engine::SkeletonAnimation* patient) {
    return Engine::Format(pattern, patient ? patient->gameObject()->name() : std::string());
}

void PlayEffect(int index, const Engine::Vector3& at) {
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(index, at, -1);
}

// Changes only the alpha and leaves the other colour channels alone. The sprite is read and
// written through the bare pointer, so it must not be null.
Engine::Tween FadeAlpha(Engine::SpriteRenderer* sp, float alpha, float time) {
    return Engine::Tweens::To(
        sp, [sp] { return sp->color.a; }, [sp](float a) { sp->color.a = a; }, alpha, time);
}

// The rewind has to come first: killing alone would leave a pulsed part at whatever size the pulse
// had reached.
void StopGuide(Engine::Sequence& guide) {
    guide.Rewind();
    guide.Kill();
}

}  // namespace StomachacheTool
