#pragma once

#include <array>
#include <string>

// The particle preview's fixed values: the design screen and the info panel's texts, which name
// the particle-system settings each preset is tuned by.
class Constants {
public:
    static constexpr int PPU = 100;
    static constexpr int DEFAULT_SCREEN_WIDTH = 1280;
    static constexpr int DEFAULT_SCREEN_HEIGHT = 720;

    enum class EPrefabsParticle { Mini = 0, Full = 1, Water = 2, ETC = 3 };

    // By the position of the mini and the full presets.
    static const std::array<std::string, 12> MINI_INFO;
    static const std::array<std::string, 5> FULL_IFNO;
};
