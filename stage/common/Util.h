#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Routine.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "modules/core/Singleton.h"

namespace Engine {
class BoxCollider2D;
class Canvas;
class RectTransform;
class TypeRegistry;
}  // namespace Engine

// Owner of the loading and waiting routines, which must outlive the scene that started them;
// and small utilities: distinct random numbers, shuffles, the connectivity test and its popup,
// coordinate helpers.
class Util : public Tovix::Module::Core::PersistentSingleton<Util> {
public:
    // The progress bar climbs to half by itself, then shows the load, which activates at 90 %;
    // 0.2 s after the switch the bar goes and `loadComplete` runs. Logs "LoadSceneAsync : <scene>".
    void LoadSceneAsyncWithProgress(const std::string& scene, Engine::Action<> loadComplete = {});
    // Shows the loading picture and loads in the background 1 s later; the picture stays up for
    // the new scene to hide. `loadComplete` is not used.
    void LoadSceneAsyncWithSprite(const std::string& scene, Engine::Action<> loadComplete = {});
    // Loads in the background; `loadComplete` 1 s after the load reached 90 %.
    void LoadSceneAsync(const std::string& scene, Engine::Action<> loadComplete = {});
    // After `delay` seconds of game time; kill-all does not reach it.
    Engine::Coroutine DelayCallback(float delay, Engine::Action<> cb);

    // min(max - min, lenth) distinct values of [min, max), in the order drawn.
    static std::vector<int32_t> GetRandomArray(int32_t lenth, int32_t min, int32_t max);
    // As many swaps of two positions drawn from the whole list as it has entries.
    template <class List>
    static List& ShuffleList(List& list) {
        return Shuffle(list);
    }
    template <class Array>
    static Array& ShuffleArray(Array& array) {
        return Shuffle(array);
    }
    static bool IsInternetConnect();
    // The internet-error popup, whose one button quits.
    static void InternetErrorPopup();
    static bool IsContains(const Engine::BoxCollider2D* coll, const Engine::Vector3& pos);
    // Zero when the point cannot be found.
    static Engine::Vector3 ScreenPointToWorldPointInRectangle(const Engine::RectTransform* targetRect,
                                                              const Engine::Canvas* targetCanvas);
    static Engine::Vector2 WorldPointToScreenPoint(const Engine::Vector3& targetPosition,
                                                   const Engine::Canvas* targetCanvas);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    template <class C>
    static C& Shuffle(C& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            const int a = Engine::Random::Range(0, count);
            const int b = Engine::Random::Range(0, count);
            std::swap(list[a], list[b]);
        }
        return list;
    }

    Engine::Routine CLoadSceneAsyncWithProgress(std::string scene, Engine::Action<> loadComplete);
    Engine::Routine CLoadSceneAsync(std::string scene, Engine::Action<> loadComplete);
    Engine::Routine CDelayCallback(float delay, Engine::Action<> cb);
};
