#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The close-up of the arm in cold stage 2: five bacteria crawl to and fro on it, each between a
// start and an end point dealt out at random, while their giggle sounds every 4 s until the last
// one is wiped away.
class ColdStage02Popup : public Engine::Behaviour {
public:
    static constexpr float DIM = 0.5f;
    static constexpr float DIM_TIME = 0.8f;
    static constexpr float POP = 0.6f;
    static constexpr float CRAWL_MIN = 1;
    static constexpr float CRAWL_MAX = 1.4f;
    static constexpr const char* GIGGLE_KEY = "cold_needle_virus";

    Engine::Ref<Engine::SpriteRenderer> blackImage;
    Engine::Ref<Engine::Transform> popup;
    std::vector<Engine::Ref<Engine::Transform>> pos;
    std::vector<Engine::Ref<Engine::Transform>> goalPos;
    // "backteria01" to "backteria05".
    std::vector<Engine::Ref<Engine::Transform>> backterias;
    std::vector<int32_t> randIndex;
    Engine::Coroutine effSound;

    // Dims and pops in; `callback` once open, then the giggles start. The bacteria start crawling
    // at once.
    void PopupStart(Engine::Action<> callback = {});
    void PopupEnd(Engine::Action<> callback = {});
    void StartEffSound();
    void StopEffSound();

    static void RegisterType(Engine::TypeRegistry& registry);
};
