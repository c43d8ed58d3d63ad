/*
 * Plays a patient's two sounds by key and measures one of them. Start puts the greeting off with a
 * delayed callback, while SpeechKey and GetLength work at once on whatever key holds when they are
 * called. Neither needs Start to have run.
 */
#include "stage/tools/PatientSpeech.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"

using Tovix::Module::Sound::SoundManager;

void PatientSpeech::Start() {
    if (initKey.empty()) return;
    // initKey is read when the delay ends, so a change made meanwhile decides what plays.
    Common::DelayCallback(initTime, Engine::Action<>(this, [this] { Common::PlaySound(initKey); }));
}

void PatientSpeech::SpeechKey() {
    if (!key.empty()) SoundManager::Instance()->Extension()->Play(key);
}

float PatientSpeech::GetLength() const {
    const auto row = SoundManager::Instance()->GetSoundSourceByKey(key);
    return row && row->HasClip() ? static_cast<float>(row->clips.front()->length()) : 0.0f;
}

void PatientSpeech::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PatientSpeech>("PatientSpeech")
        .Base<Engine::Behaviour>()
        .Field("initKey", &PatientSpeech::initKey)
        .Field("initTime", &PatientSpeech::initTime)
        .Field("key", &PatientSpeech::key)
        .Method("SpeechKey", &PatientSpeech::SpeechKey);
}
