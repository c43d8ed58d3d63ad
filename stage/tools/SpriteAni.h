#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

// A flip-book: from its first frame on, the next frame every `time` seconds, round and round,
// while enabled. The time left over at a flip is dropped.
class SpriteAni : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Engine::Sprite>> spriteArr;
    Engine::Ref<Engine::SpriteRenderer> target;
    float time = 1;
    float timer = 0;
    int length = 0;
    int count = 0;

    void Start() override;
    void Update() override;
    // Shows frame `index` now; the next flip goes on from `count`.
    void SetImage(int index);

    static void RegisterType(Engine::TypeRegistry& registry);
};
