#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Button;

// A small scene that shows what the backend can draw, at places fixed in the 1280 x 720 design
// area so a picture of it can be checked pixel by pixel: a red placeholder box, a green picture
// cut to a disc by a mask, a blue square turned 45 degrees, and a yellow UI button with a Korean
// label that counts its clicks. Points are screen pixels from the top left at 1280 x 720.
struct DrawCheckScene {
    static constexpr const char* NAME = "DrawCheck";
    static constexpr Color BACKGROUND{40 / 255.0f, 60 / 255.0f, 90 / 255.0f, 1.0f};
    static constexpr Color RED{1, 0, 0, 1};
    static constexpr Color GREEN{0, 1, 0, 1};
    static constexpr Color BLUE{0, 0, 1, 1};
    static constexpr Color YELLOW{1, 0.85f, 0, 1};
    static constexpr const char* LABEL = "안녕하세요";

    // The red box covers 140..340 x 110..210.
    static constexpr Vector2 RED_BOX_CENTRE{240, 160};
    // The green picture covers 790..1090 x 110..310; the mask's disc has radius 100 around its centre.
    static constexpr Vector2 MASKED_CENTRE{940, 210};
    static constexpr Vector2 MASKED_CORNER{800, 120};  // on the picture, outside the disc
    // The turned square: its centre, and a point inside the square's unturned corner region.
    static constexpr Vector2 TURNED_CENTRE{640, 510};
    static constexpr Vector2 TURNED_OFF_CORNER{685, 465};
    // The button covers 520..760 x 570..650.
    static constexpr Vector2 BUTTON_CENTRE{640, 610};
    static constexpr Vector2 BUTTON_EDGE{530, 580};  // on the button, clear of its label

    // Builds the scene into the active scene; the button's clicks are logged as "button clicked".
    static Button* Build();
    // Makes it loadable by NAME.
    static void Register();
};

}  // namespace Engine
