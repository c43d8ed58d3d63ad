#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace App {

// What a play script may wait for, over what a player sees of the game:
//   wait scene NAME        a scene of that name has loaded
//   wait move NAME         a move to the scene of that name has begun (its transition shows)
//   wait stage N|NAME      the cure has entered stage N, or the stage of that object's name
//   wait step N|NAME       a step has begun, by number or by the name of the object carrying it
//   wait popup NAME        a popup of that object's name has shown (SimpleOneButton, Affiliate, ...)
//   wait toast             a toast has shown
//   wait sound KEY         a sound of that key has begun
//   wait shown OBJECT      the object is on screen (InputScript.h names objects)
//   wait touchable OBJECT  a press on it now would reach it
// A wait for something that happens counts what happened since the last such wait was met, so two
// waits for the same stage wait for it to be entered twice; "shown" and "touchable" look at the
// screen as it is. Objects are named by name or by the end of their path ("Stage01/Plaster/Tool"),
// and a script aims at the first one active in the scene (then among the objects kept between
// scenes): at the middle of its collider, else of what it draws, else at its position, seen
// through the camera that draws it; a UI object at the middle of its rectangle, through its canvas.
// Installed for every run with a script; the road's events are recorded from then on.
void InstallScriptWaits();

// Where a play script aims at the named object now (pixels, origin bottom left), or none when no
// such object is on screen.
std::optional<Engine::Vector2> AimAt(const std::string& name);

}  // namespace App
