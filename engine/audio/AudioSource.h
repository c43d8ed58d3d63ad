#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class TypeRegistry;

// Plays one clip at a time. Its state follows the audio clock alone: a play scheduled at T with
// a clip of length L is playing from the call until T + L / pitch (muted or at volume 0 too), so
// game code can wait on a sound without asking the mixer. The mixer only renders what the clock
// says. A source on an inactive object, or a disabled one, is stopped and silent.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    AudioClip* clip() const { return _clip.Get(); }
    // Changing the clip stops the source.
    void SetClip(AudioClip* clip);
    float volume() const { return _volume; }
    // Clamped to 0..1; takes effect while playing, smoothed over one mixer pass.
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    // Playback speed, clamped to 0..3; changes the clip's remaining time from now on.
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    // Switching loop off while playing lets the current pass finish.
    void SetLoop(bool loop);
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    // Starts when the object becomes active (a scene's sources with a clip).
    bool playOnAwake = true;

    // From the start of the clip (or the time set before), now.
    void Play();
    void PlayDelayed(float delay);
    // At `dspTime` on the audio clock (AudioSettings::dspTime), exact to the sample.
    void PlayScheduled(double dspTime);
    // Keeps the position, or the delay still to wait when the start has not come yet.
    void Pause();
    void UnPause();
    void Stop();
    // From scheduling until the clip has ended; false while paused; a looping source never ends.
    bool isPlaying() const;
    // Position in the clip, seconds.
    float time() const;
    // Seeks; before a play it sets where the next play starts.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Mixer;
    friend void RegisterAudioTypes(TypeRegistry& registry);

    enum class EState { Stopped, Playing, Paused };

    // While playing: the clip position at `_startDsp` is `_startPosition`; before `_startDsp`
    // the source waits.
    double RawPositionAt(double dsp) const;
    double PositionAt(double dsp) const;
    double EndDsp() const;
    bool HasEnded(double dsp) const;
    // Moves the timeline's anchor to `dsp`, so a change of pitch or loop applies from there on.
    void Rebase(double dsp);
    void KeepInMixer();
    double ClipLength() const;

    Ref<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;

    EState _state = EState::Stopped;
    double _startDsp = 0;
    double _startPosition = 0;
    double _cuePosition = 0;  // where the next play starts
    double _pausedPosition = 0;
    double _pausedDelay = 0;  // paused before its start: what was left to wait

    // Mixer side.
    bool _inMixer = false;
    bool _gainKnown = false;
    float _mixGain = 0.0f;
};

}  // namespace Engine
