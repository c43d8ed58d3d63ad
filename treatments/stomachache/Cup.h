#pragma once

#include "treatments/stomachache/MouthTool.h"

namespace Engine {
class TypeRegistry;
}

// The cup of water after the capsule: dropped on the open mouth it is gone at once, the patient
// drinks (a splash above the mouth a moment later) and, done drinking, rests feeling better.
//
// Scene bindings: the press, drag and release of the cup to OnClick, OnDrag and OnRelease with
// the cup.
class Cup : public MouthTool {
public:
    static constexpr int EFFECT = 12;
    static constexpr float SPLASH_DELAY = 0.6f;
    static constexpr float SPLASH_TIME = 0.8f;
    static constexpr float SPLASH_ABOVE = 0.4f;
    static constexpr const char* WATER_KEY = "stomach_water";
    static constexpr const char* DRINK_KEY = "stomach_water_{0}_drink";

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    const Keys& keys() const override;
    bool SelectFirst() const override { return false; }
    void Hit(Engine::GameObject* sender, const Engine::Vector3& mouth) override;
};
