/*
 * Plays the mixer's sound through an SDL device by queueing samples, without an audio callback.
 * Open finds a format the sink can write, gives the mixer the device's rate and hands it the sink;
 * Write then queues frames and QueuedFrames tells how many still wait. The mixer owns the sink, so
 * Close works by taking it away from the mixer, and the destructor shuts the device.
 */
#include "engine/platform/sdl/SdlAudioSink.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "engine/audio/Mixer.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {
// Write and QueuedFrames count on this: Open lets the device change rate and format but not
// channels, so SDL converts if the hardware differs.
constexpr int CHANNELS = 2;
constexpr int DEVICE_BUFFER_FRAMES = 1024;

void AlsaComplaint(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Debug::Log(std::string("ALSA ") + (file ? file : "") + ":" + std::to_string(line) + " (" +
               (function ? function : "") + "): " + text);
}

// On a machine without a sound card ALSA writes its complaints straight to the terminal, line
// after line, before SDL can say "no sound device" once. They go to our log instead. The library
// stays loaded, so SDL's own loading finds it with the handler in place.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        // The symbol is looked up at run time, so the program needs no link to ALSA; when it is
        // absent, nothing is set.
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(AlsaComplaint);
        return true;
    }();
    (void)done;
}
}  // namespace

SdlAudioSink* SdlAudioSink::Open() {
    // Has to come before SDL starts audio, which is when ALSA may begin to complain.
    QuietAlsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("no sound device, running silent: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::DEFAULT_SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE);
    if (device != 0 && have.format != AUDIO_F32SYS && have.format != AUDIO_S16SYS) {
        // Some other format: let SDL convert from float for us.
        SDL_CloseAudioDevice(device);
        // Without the format flag SDL keeps the float format asked for, so `have.format` is
        // AUDIO_F32SYS afterwards.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device == 0) {
        Debug::LogWarning(std::string("no sound device, running silent: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto sink = std::make_unique<SdlAudioSink>(device, have.freq, have.format == AUDIO_F32SYS);
    // Taken before the move below, which leaves `sink` empty.
    SdlAudioSink* raw = sink.get();
    Mixer::SetSampleRate(have.freq);
    Mixer::SetSink(std::move(sink));
    // SDL opens devices paused; this starts playback.
    SDL_PauseAudioDevice(device, 0);
    return raw;
}

void SdlAudioSink::Close() {
    // Leaves a sink of another class in place, and does nothing when there is none.
    if (dynamic_cast<SdlAudioSink*>(Mixer::sink())) Mixer::SetSink(nullptr);
}

SdlAudioSink::SdlAudioSink(std::uint32_t device, int rate, bool float32)
    : _device(device), _rate(rate), _float(float32) {}

SdlAudioSink::~SdlAudioSink() {
    SDL_CloseAudioDevice(_device);
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Write(const float* data, int frames, std::int64_t) {
    if (frames <= 0) return;
    const size_t samples = static_cast<size_t>(frames) * CHANNELS;
    if (_float) {
        SDL_QueueAudio(_device, data, static_cast<Uint32>(samples * sizeof(float)));
        return;
    }
    _shorts.resize(samples);
    Mixer::ToInt16(data, _shorts.data(), samples);
    // SDL_QueueAudio copies the samples, so `_shorts` can be reused by the next call.
    SDL_QueueAudio(_device, _shorts.data(), static_cast<Uint32>(samples * sizeof(std::int16_t)));
}

int SdlAudioSink::QueuedFrames() const {
    // A stereo frame takes 8 bytes as float and 4 as 16-bit, so 8192 queued bytes are 1024 or 2048
    // frames.
    const int bytesPerFrame = CHANNELS * static_cast<int>(_float ? sizeof(float) : sizeof(std::int16_t));
    return static_cast<int>(SDL_GetQueuedAudioSize(_device)) / bytesPerFrame;
}

}  // namespace Engine
