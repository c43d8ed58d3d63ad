/*
 * Plays a press-and-hold as one tween sequence: after the start delay the hand turns opaque and
 * pressed, then the rings are switched on one at a time. Ring visibility is carried by the active
 * flag, which a single helper sets, while their alpha is written once at the press.
 */
#include "modules/hands_guide/HandsGuideHold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace Tovix::Module::HandsGuide::Scripts {

namespace {
constexpr float RING_ALPHA = 0.7f;
constexpr size_t RING_COUNT = 3;
}  // namespace

void HandsGuideHold::Awake() {
    HandsGuide::Awake();
    for (size_t i = 0; i < pointEffectSRrs.size(); ++i) SetRingShown(i, false);
}

void HandsGuideHold::StartTween() {
    Engine::Sequence s = Engine::Tweens::NewSequence();
    s.SetTarget(this);
    s.AppendInterval(startDelay);
    s.AppendCallback(Engine::Action<>(this, [this] {
        Engine::SpriteRenderer* hand = HandRenderer(handle.Get());
        SetAlpha(hand, 1.0f);
        ShowSprite(hand, basicSpr);
        // A repeated run begins with no rings. With a 1 s start delay and the 0.1 s interval they
        // come on at 1.1, 1.2 and 1.3 s.
        for (size_t i = 0; i < pointEffectSRrs.size(); ++i) SetRingShown(i, false);
        ShowSprite(hand, holdSpr);
        // Set while the rings are still inactive, so each one appears at full strength.
        for (auto& ring : pointEffectSRrs) SetAlpha(ring.Get(), RING_ALPHA);
    }));
    for (size_t i = 0; i < RING_COUNT; ++i) {
        s.AppendInterval(pointSpriteChangeInterval);
        s.AppendCallback(Engine::Action<>(this, [this, i] { SetRingShown(i, true); }));
    }
}

// The press has no id of its own, so this stops nothing: it plays out.
void HandsGuideHold::StopTween() { Engine::Tweens::Kill(GuideId()); }

void HandsGuideHold::SetRingShown(size_t index, bool shown) {
    // The sequence takes three steps whatever the list holds: with one ring the later two steps
    // end here, and a fourth ring would stay hidden.
    if (index >= pointEffectSRrs.size()) return;
    if (Engine::SpriteRenderer* ring = pointEffectSRrs[index].Get()) ring->gameObject()->SetActive(shown);
}

void HandsGuideHold::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HandsGuideHold>("HandsGuideHold")
        .Base<HandsGuide>()
        .Field("pointSpriteChangeInterval", &HandsGuideHold::pointSpriteChangeInterval)
        .Field("basicSpr", &HandsGuideHold::basicSpr)
        .Field("holdSpr", &HandsGuideHold::holdSpr)
        .Field("pointEffectSRrs", &HandsGuideHold::pointEffectSRrs)
        .Field("handle", &HandsGuideHold::handle);
}

}  // namespace Tovix::Module::HandsGuide::Scripts
