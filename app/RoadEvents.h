#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace App {

// What happens on the road of a run that a player would notice, in order, each with the virtual
// time of its frame: scene moves asked and scenes loaded, stages entered and steps begun in a
// cure, popups and toasts shown and sounds begun. The road log prints them; play scripts wait on
// them.
struct RoadEvent {
    enum class EKind { SceneMove, SceneLoaded, StageEntered, StepBegun, PopupShown, ToastShown, SoundBegun };
    EKind kind;
    // The scene, the stage's or step's object, the popup's object, the toast's message, the sound's key.
    std::string name;
    // A move's transition, a popup's texts.
    std::string detail;
    int32_t index = -1;  // the stage's or step's number
    double time = 0;
};

// Starts listening, once per engine reset; the road so far stays.
void InstallRoadEvents();
const std::vector<RoadEvent>& RoadEvents();
// Told of every event as it comes (one listener: the road log).
void SetRoadEventListener(std::function<void(const RoadEvent&)> listener);

}  // namespace App
