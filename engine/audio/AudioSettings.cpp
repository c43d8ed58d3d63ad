/*
 * Reads the audio clock from the engine's unscaled time and forwards the sample rate to the mixer.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"

namespace Engine {

double AudioSettings::dspTime() { return Time::unscaledTimeAsDouble(); }
int AudioSettings::outputSampleRate() { return Mixer::sampleRate(); }
void AudioSettings::SetOutputSampleRate(int rate) { Mixer::SetSampleRate(rate); }

}  // namespace Engine
