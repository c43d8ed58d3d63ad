#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tweens.h"

namespace Engine::Testing {

// The engine with its tween phase on the 60 fps headless clock, and a journal of callbacks with
// the frame each ran in ("done@30").
class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallTweens();
    }

    static Transform* MakeTransform(const char* name = "obj") { return GameObject::Create(name)->transform(); }
    static int FrameAt(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }
    // Runs frames until the clock reads `seconds`.
    void StepTo(double seconds) { StepFrames(FrameAt(seconds) - Time::frameCount()); }

    Action<> Note(std::string what) {
        return Action<>::Unowned([this, what] { journal.push_back(what + "@" + std::to_string(Time::frameCount())); });
    }

    std::vector<std::string> journal;
};

// A plain float tweened through a getter and a setter, linear so positions on the timeline read
// straight off its value.
struct TweenedValue {
    float v = 0.0f;
    Tween To(float end, double duration) {
        return Tweens::To([this] { return v; }, [this](float x) { v = x; }, end, duration).SetEase(EEase::Linear);
    }
};

}  // namespace Engine::Testing
