/*
 * Opens and closes the close-up by fading the dimming image and scaling the panel, and keeps the
 * bacteria moving in between. A lane is one index into both `pos` and `goalPos`, and PopupStart
 * deals the lanes out through the shuffled `randIndex`. The giggle coroutine starts when the panel
 * is open; PopupEnd does not stop it, so the owner calls StopEffSound itself.
 */
#include "treatments/cold/ColdStage02Popup.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::EEase;

void ColdStage02Popup::PopupStart(Action<> callback) {
    FadeSprite(blackImage.Get(), DIM, DIM_TIME);
    if (Engine::Transform* panel = popup.Get())
        Engine::Tweens::Scale(panel, 1, POP).SetEase(EEase::OutBack).OnComplete(Action<>(this, [this, callback] {
            callback.Invoke();
            StartEffSound();
        }));
    // Distinct values give each bacterium a lane of its own: with {3, 0, 4, 1, 2} the first crawls
    // from pos[3] to goalPos[3].
    randIndex = {0, 1, 2, 3, 4};
    Common::SuffleIntArr(randIndex);
    for (size_t i = 0; i < backterias.size() && i < randIndex.size(); ++i) {
        Engine::Transform* bacterium = backterias[i].Get();
        const auto lane = static_cast<size_t>(randIndex[i]);
        // A bacterium without a complete lane stays where it is and does not crawl.
        if (!bacterium || lane >= pos.size() || lane >= goalPos.size() || !pos[lane] || !goalPos[lane]) continue;
        bacterium->SetLocalPosition(pos[lane]->localPosition());
        // Durations differ between bacteria, so they do not turn round in step.
        Engine::Tweens::LocalMove(bacterium, goalPos[lane]->localPosition(),
                                  Engine::Random::Range(CRAWL_MIN, CRAWL_MAX))
            .SetEase(EEase::Linear)
            .SetLoops(-1, Engine::ELoopType::Yoyo);
    }
}

void ColdStage02Popup::PopupEnd(Action<> callback) {
    FadeSprite(blackImage.Get(), 0, DIM_TIME);
    if (Engine::Transform* panel = popup.Get())
        Engine::Tweens::Scale(panel, 0, POP).SetEase(EEase::InBack).OnComplete(std::move(callback));
}

void ColdStage02Popup::StartEffSound() { effSound = StartCoroutine(ToolPattern::RepeatCue(GIGGLE_KEY)); }

void ColdStage02Popup::StopEffSound() {
    StopCoroutine(effSound);
    effSound = {};
}

void ColdStage02Popup::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ColdStage02Popup>("ColdStage02Popup")
        .Base<Engine::Behaviour>()
        .Field("blackImage", &ColdStage02Popup::blackImage)
        .Field("popup", &ColdStage02Popup::popup)
        .Field("pos", &ColdStage02Popup::pos)
        .Field("goalPos", &ColdStage02Popup::goalPos)
        .Field("backterias", &ColdStage02Popup::backterias);
}
