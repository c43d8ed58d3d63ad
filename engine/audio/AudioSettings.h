#pragma once

namespace Engine {

class AudioSettings {
public:
    // The audio clock in seconds: the real clock (virtual in headless runs), read at the frame's
    // start, so every start scheduled in one frame is measured from the same instant.
    static double dspTime();
    // Frames per second of the mixed stream (the device's rate on the sdl backend).
    static int outputSampleRate();
    static void SetOutputSampleRate(int rate);
};

}  // namespace Engine
