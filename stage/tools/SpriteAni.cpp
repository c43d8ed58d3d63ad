/*
 * Counts `timer` down by frame time and, once it drops below zero, puts the next sprite of the
 * list on the target renderer.
 */
#include "stage/tools/SpriteAni.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

void SpriteAni::Start() {
    count = 0;
    timer = time;
    length = static_cast<int>(spriteArr.size());
    SetImage(0);
}

void SpriteAni::Update() {
    timer -= Engine::Time::deltaTime();
    if (timer >= 0 || length == 0) return;
    // With three sprites `count` runs 0, 1, 2, 0; the zero-length test above keeps this modulo
    // from dividing by zero.
    count = (count + 1) % length;
    SetImage(count);
    timer = time;
}

void SpriteAni::SetImage(int index) {
    if (index < 0 || index >= static_cast<int>(spriteArr.size())) return;
    if (Engine::SpriteRenderer* renderer = target.Get()) renderer->sprite = spriteArr[index];
}

void SpriteAni::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SpriteAni>("SpriteAni")
        .Base<Engine::Behaviour>()
        .Field("spriteArr", &SpriteAni::spriteArr)
        .Field("target", &SpriteAni::target)
        .Field("time", &SpriteAni::time)
        .Method<int>("SetImage", &SpriteAni::SetImage);
}
