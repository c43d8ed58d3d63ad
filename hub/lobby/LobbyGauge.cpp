/*
 * Works out which medal stretch the stored total falls in and dresses the gauge for it. SetGauge
 * keeps the result in `medalIndex`, `kind` and `otherExp`, which the lobby reads when it fills the
 * gauge, so it has to run before the first count is set.
 */
#include "hub/lobby/LobbyGauge.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/framework/GameData.h"

namespace {

template <class T>
const T* At(const std::vector<T>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// Takes whole stretches off the total until the rest fits. With stretches of 10 and 20, a total of
// 12 leaves 2 in stretch 1, and a total of exactly 10 is already stretch 1 with 0 points.
int32_t LobbyGauge::GetMedalIndex() {
    const GameData* game = GameData::Instance();
    int32_t rest = game->allExp;
    for (int32_t i = 0; i < static_cast<int32_t>(game->exp.size()); ++i) {
        if (rest < game->exp[i]) {
            otherExp = rest;
            return i;
        }
        rest -= game->exp[i];
    }
    return 0;
}

void LobbyGauge::SetGauge() {
    medalIndex = GetMedalIndex();
    // Integer division groups the medals: 0 to 2 are kind 0, and medal 7 is kind 2.
    kind = medalIndex / MEDALS_PER_KIND;
    if (const auto* sprite = At(iconSprites, kind); sprite && icon) icon->sprite = *sprite;
    if (const auto* sprite = At(topIconSprites, medalIndex); sprite && topIcon) topIcon->sprite = *sprite;
    if (!line) return;
    if (const Engine::Color* color = At(lineColor, kind)) line->color = *color;
    // Kind 4, medals 12 to 14, takes the second line sprite, and the kinds below it share the
    // first.
    if (const auto* sprite = At(LineSprites, kind == LAST_KIND ? 1 : 0)) line->sprite = *sprite;
}

void LobbyGauge::InGauge02() {
    if (!leftPos) return;
    const Engine::Vector3 at = transform()->position();
    transform()->SetPosition(Engine::Vector3(leftPos->position().x, at.y, 0));
}

void LobbyGauge::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyGauge>("LobbyGauge")
        .Base<Gauge>()
        .Field("icon", &LobbyGauge::icon)
        .Field("topIcon", &LobbyGauge::topIcon)
        .Field("line", &LobbyGauge::line)
        .Field("iconSprites", &LobbyGauge::iconSprites)
        .Field("topIconSprites", &LobbyGauge::topIconSprites)
        .Field("LineSprites", &LobbyGauge::LineSprites)
        .Field("lineColor", &LobbyGauge::lineColor);
}
