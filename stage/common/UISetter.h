#pragma once

#include <span>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "modules/screen_effect/ScreenData.h"

namespace Engine {
class Behaviour;
class GameObject;
class Image;
class RectTransform;
class Renderer;
class SpriteAtlas;
class SpriteRenderer;
class Transform;
}  // namespace Engine

// The one way to leave a scene, and ready-made tweens for interface elements.
class UISetter {
public:
    using ScreenEffectType = Tovix::Module::ScreenEffect::ScreenData::ScreenEffectType;

    // Remembers the active scene as GameData::preScene and changes to `sceneName` behind the
    // transition: Fade (white, scene loaded at white, cleared once loaded), LoadingSpine (the
    // character's opening, then the load), LoadingProgress (the bar, loaded in the background) or
    // LoadingAnimation (the loading picture, loaded in the background). Fade and LoadingProgress
    // first kill every tween but the screen effects' fades. `endCallBack` runs for Fade as the new
    // scene is being loaded, for LoadingProgress once loading is over, never for the other two.
    static void OnMoveToScene(const std::string& sceneName, ScreenEffectType screenEffectType,
                              Engine::Action<> endCallBack = {});
    // Raised by every OnMoveToScene before it starts its transition, with its arguments.
    static Engine::Event<std::string, ScreenEffectType>& sceneMoveStarted();

    // ---- tween presets: each starts at once and returns its tween ----

    static Engine::Sequence Tween_Jelly(Engine::Transform* obj, bool baseScaleOne);
    // Pops in from 1.3 x and then pulses for ever.
    static Engine::Sequence Tween_CreateStar(Engine::Transform* obj);
    static Engine::Sequence Tween_CreateStar_1(Engine::Transform* obj);
    static Engine::Tween Tween_Timer_Warning(Engine::Transform* trans);
    static Engine::Tween Tween_Timer_Normal(Engine::Transform* trans);
    static Engine::Tween Tween_TouchGuide_Scale(Engine::Transform* trans);
    static Engine::Sequence Tween_TouchGuide_Wait_Scale(Engine::Transform* trans, Engine::Action<> startCallback = {});
    static Engine::Sequence Tween_TouchGuide_Wait_Rotate(Engine::Transform* trans);
    static Engine::Sequence Tween_TouchGuide_Wait_Scale_Wave(std::span<const Engine::Ref<Engine::Transform>> trans);
    static Engine::Sequence Tween_TouchGuide_Wait_Scale_Wave(Engine::Transform* trans,
                                                             Engine::Action<> startCallback = {});
    static Engine::Sequence Tween_RectTransformShake(Engine::RectTransform* trans);
    static Engine::Sequence Tween_Scale(Engine::Transform* trans);
    // Flies to `endPosition` while shrinking, bending one way or the other at random.
    static void StarGetEffect(Engine::Transform* trans, const Engine::Vector3& endPosition, float duration,
                              bool localPosition, bool absScale, Engine::Action<> endCallback = {});

    // ---- null-safe setters ----

    static void SetActive(Engine::Behaviour* mb, bool active);
    static void SetActive(Engine::Renderer* ren, bool active);
    static void SetActive(Engine::GameObject* obj, bool active);
    // The object's sprite renderer when it has one, else its interface image.
    static void SetSprite(Engine::GameObject* obj, const Engine::SpriteAtlas* atlas, const std::string& name);
    static void SetSprite(Engine::Image* img, const Engine::SpriteAtlas* atlas, const std::string& name);
    static void SetSprite(Engine::SpriteRenderer* ren, const Engine::SpriteAtlas* atlas, const std::string& name);

    // ---- screen fades ----

    // To white (or black) in 0.8 s, then `endCallback`, then the module clears the screen in 1 s.
    static void FadeInWithWhite(Engine::Action<> endCallback = {});
    static void FadeInWithBlack(Engine::Action<> endCallback = {});
};
