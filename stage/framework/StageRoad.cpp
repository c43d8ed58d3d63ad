/*
 * Holds the two progress events in a function-local static, so they exist from first use whatever
 * the order of static initialisation.
 */
#include "stage/framework/StageRoad.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"

namespace StageRoad {

namespace {

struct Events {
    Engine::Event<int32_t, std::string> stageEntered;
    Engine::Event<int32_t, std::string> stepBegun;
};

Events& All() {
    static Events events;
    // Registers the reset only once. It drops the listeners but keeps the events, so references
    // handed out earlier stay valid.
    static const bool resetRegistered = [] {
        Engine::RegisterReset("stage.framework.road", [] {
            events.stageEntered.RemoveAllListeners();
            events.stepBegun.RemoveAllListeners();
        });
        return true;
    }();
    (void)resetRegistered;
    return events;
}

}  // namespace

Engine::Event<int32_t, std::string>& stageEntered() { return All().stageEntered; }

Engine::Event<int32_t, std::string>& stepBegun() { return All().stepBegun; }

// A null object is announced with an empty name.
void AnnounceStep(int32_t step, const Engine::GameObject* object) {
    stepBegun().Invoke(step, object ? object->name() : std::string());
}

}  // namespace StageRoad
