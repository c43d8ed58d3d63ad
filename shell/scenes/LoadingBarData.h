#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace Tovix::Module::CommonScene {

// One colour of the splash's progress bar, each channel 0 to 255.
struct ColorData {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t a = 0;

    Engine::Color ToColor() const {
        return Engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                             static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
    }

    template <class V>
    void Describe(V& v) {
        v.Field("r", r);
        v.Field("g", g);
        v.Field("b", b);
        v.Field("a", a);
    }
};

// "CommonScene/loadingbar_data": the bar's background and fill colours.
struct LoadingBarData {
    ColorData background;
    ColorData bar;

    template <class V>
    void Describe(V& v) {
        v.Field("background", background);
        v.Field("bar", bar);
    }
};

}  // namespace Tovix::Module::CommonScene
