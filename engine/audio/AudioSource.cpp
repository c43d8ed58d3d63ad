#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {
constexpr float MAX_PITCH = 3.0f;
constexpr double INFINITE_TIME = std::numeric_limits<double>::infinity();

float ClampFinite(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}
}  // namespace

AudioSource::~AudioSource() { Mixer::Detach(this); }

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) return;
    Stop();
    _clip = clip;
}

void AudioSource::SetVolume(float volume) { _volume = ClampFinite(volume, 0.0f, 1.0f, 0.0f); }

void AudioSource::SetPitch(float pitch) {
    pitch = ClampFinite(pitch, 0.0f, MAX_PITCH, 1.0f);
    if (pitch == _pitch) return;
    if (_state == EState::Playing) Rebase(AudioSettings::dspTime());
    _pitch = pitch;
    KeepInMixer();
}

void AudioSource::SetLoop(bool loop) {
    if (loop == _loop) return;
    const double now = AudioSettings::dspTime();
    if (_state == EState::Playing) {
        // A pass that has already ended stays ended: looping later does not bring it back.
        if (HasEnded(now)) {
            Stop();
        } else {
            Rebase(now);
        }
    }
    _loop = loop;
    KeepInMixer();
}

void AudioSource::Play() { PlayScheduled(AudioSettings::dspTime()); }

void AudioSource::PlayDelayed(float delay) {
    PlayScheduled(AudioSettings::dspTime() + std::max(0.0, static_cast<double>(delay)));
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    if (!_clip) return;
    _state = EState::Playing;
    _startDsp = dspTime;
    _startPosition = std::clamp(_cuePosition, 0.0, ClipLength());
    _cuePosition = 0;
    _gainKnown = false;
    Mixer::Attach(this);
}

void AudioSource::Pause() {
    const double now = AudioSettings::dspTime();
    if (_state != EState::Playing || HasEnded(now)) return;
    if (now < _startDsp) {
        _pausedDelay = _startDsp - now;
        _pausedPosition = _startPosition;
    } else {
        _pausedDelay = 0;
        _pausedPosition = PositionAt(now);
    }
    _state = EState::Paused;
    Mixer::Detach(this);
}

void AudioSource::UnPause() {
    if (_state != EState::Paused) return;
    if (!isActiveAndEnabled() || !_clip) {
        Stop();
        return;
    }
    _state = EState::Playing;
    _startDsp = AudioSettings::dspTime() + _pausedDelay;
    _startPosition = _pausedPosition;
    _gainKnown = false;
    Mixer::Attach(this);
}

void AudioSource::Stop() {
    _state = EState::Stopped;
    _cuePosition = 0;
    Mixer::Detach(this);
}

bool AudioSource::isPlaying() const {
    return _state == EState::Playing && _clip && isActiveAndEnabled() && !HasEnded(AudioSettings::dspTime());
}

float AudioSource::time() const {
    switch (_state) {
        case EState::Paused:
            return static_cast<float>(_pausedPosition);
        case EState::Playing: {
            const double now = AudioSettings::dspTime();
            if (HasEnded(now)) return 0.0f;
            return static_cast<float>(now < _startDsp ? _startPosition : PositionAt(now));
        }
        case EState::Stopped:
            break;
    }
    return static_cast<float>(_cuePosition);
}

void AudioSource::SetTime(float seconds) {
    const double position = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0, ClipLength());
    const double now = AudioSettings::dspTime();
    switch (_state) {
        case EState::Paused:
            _pausedPosition = position;
            return;
        case EState::Playing:
            if (HasEnded(now)) break;
            if (now >= _startDsp) _startDsp = now;
            _startPosition = position;
            KeepInMixer();
            return;
        case EState::Stopped:
            break;
    }
    _cuePosition = position;
}

void AudioSource::OnEnable() {
    // Scene data and copies write the fields directly: hold them to what the setters allow, or
    // the timeline and the mixer would run on a speed they cannot play.
    SetVolume(_volume);
    SetPitch(_pitch);
    if (playOnAwake && _clip) Play();
}

// An inactive object's source is silent and not playing; it does not resume by itself.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

double AudioSource::ClipLength() const {
    const AudioClip* c = _clip.Get();
    return c ? c->lengthAsDouble() : 0.0;
}

double AudioSource::RawPositionAt(double dsp) const {
    return _startPosition + (dsp - _startDsp) * static_cast<double>(_pitch);
}

double AudioSource::PositionAt(double dsp) const {
    if (dsp <= _startDsp) return _startPosition;
    const double raw = RawPositionAt(dsp);
    const double length = ClipLength();
    if (!_loop) return std::min(raw, length);
    return length > 0 ? std::fmod(raw, length) : 0.0;
}

double AudioSource::EndDsp() const {
    if (_loop) return INFINITE_TIME;
    const double left = ClipLength() - _startPosition;
    if (left <= 0) return _startDsp;
    if (_pitch <= 0) return INFINITE_TIME;
    return _startDsp + left / static_cast<double>(_pitch);
}

bool AudioSource::HasEnded(double dsp) const { return dsp >= EndDsp(); }

// The mixer lets go of a voice once the stream has passed its end, which can come up to half a
// sample before the clock's end; a change that gives the sound more time must bring it back.
void AudioSource::KeepInMixer() {
    if (_state == EState::Playing && !HasEnded(AudioSettings::dspTime())) Mixer::Attach(this);
}

void AudioSource::Rebase(double dsp) {
    if (dsp <= _startDsp) return;  // not started yet: the start and its position stay
    _startPosition = PositionAt(dsp);
    _startDsp = dsp;
}

}  // namespace Engine
