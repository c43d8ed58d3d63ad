#pragma once

#include "treatments/stomachache/MouthTool.h"

namespace Engine {
class TypeRegistry;
}

// The capsule: dropped into the open mouth it shrinks in, the patient chews and eats it, then
// rests again. Held it is a little smaller than most tools.
//
// Scene bindings: the press, drag and release of the capsule to OnClick, OnDrag and OnRelease
// with the capsule.
class Capsule : public MouthTool {
public:
    static constexpr float SWALLOWED_SCALE = 0.2f;
    static constexpr float FLY = 0.3f;
    static constexpr const char* SWALLOW_KEY = "stomach_drug";
    static constexpr const char* CHEW_KEY = "stomach_drug_{0}_chewing";

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    const Keys& keys() const override;
    bool SelectFirst() const override { return true; }
    void Hit(Engine::GameObject* sender, const Engine::Vector3& mouth) override;
};
