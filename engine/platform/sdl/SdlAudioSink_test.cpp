#include "engine/platform/sdl/SdlAudioSink.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Debug.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// SDL's dummy sound device: it plays nothing, in real time, on any machine.
class SdlAudioSinkTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineTest::SetUp();
        InstallAudio();
    }
    void TearDown() override {
        SdlAudioSink::Close();
        SDL_Quit();
        EngineTest::TearDown();
    }
};

TEST_F(SdlAudioSinkTest, TheMixerFeedsTheDeviceAtTheDevicesRate) {
    SdlAudioSink* sink = SdlAudioSink::Open();
    ASSERT_NE(sink, nullptr) << SDL_GetError();
    EXPECT_EQ(Mixer::sink(), sink);
    EXPECT_EQ(Mixer::sampleRate(), sink->rate());
    EXPECT_EQ(CountLogged(ELogType::Warning), 0);

    const int before = sink->QueuedFrames();
    std::vector<float> second(static_cast<size_t>(sink->rate()) * 2, 0.25f);
    sink->Write(second.data(), sink->rate(), 0);
    // A whole second was queued; the device can have played only a little of it since.
    EXPECT_GT(sink->QueuedFrames(), before + sink->rate() / 2);
    EXPECT_LE(sink->QueuedFrames(), before + sink->rate());
}

TEST_F(SdlAudioSinkTest, TheMixerKeepsTheDevicesQueueFilledAhead) {
    ASSERT_NE(SdlAudioSink::Open(), nullptr) << SDL_GetError();
    StepFrames(3);
    const auto wanted = static_cast<int>(Mixer::DEVICE_QUEUE_SECONDS * Mixer::sampleRate());
    // Primed with about a queue's worth, plus what three frames rendered, less what played.
    EXPECT_GT(Mixer::sink()->QueuedFrames(), wanted / 4);
}

TEST_F(SdlAudioSinkTest, WithoutASoundDeviceTheGameRunsSilentWithOneWarning) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-device", SDL_HINT_OVERRIDE);
    EXPECT_EQ(SdlAudioSink::Open(), nullptr);
    EXPECT_EQ(Mixer::sink(), nullptr);
    EXPECT_EQ(CountLogged(ELogType::Warning), 1);
    EXPECT_TRUE(LoggedContaining("no sound device, running silent"));
    StepFrames(2);
    EXPECT_EQ(CountLogged(ELogType::Warning), 1);
}

TEST_F(SdlAudioSinkTest, TheSoundLibrarysOwnComplaintsStayOffTheTerminal) {
    // ALSA itself, on a machine that may have no sound card at all.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(captured), 2);
    SdlAudioSink* sink = SdlAudioSink::Open();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::rewind(captured);
    std::string terminal;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, captured)) terminal.append(buffer, n);
    std::fclose(captured);
    EXPECT_EQ(terminal, "");
    if (!sink) {
        EXPECT_EQ(CountLogged(ELogType::Warning), 1);
    }
}

}  // namespace
}  // namespace Engine
