#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "stage/tools/Gauge.h"

namespace Engine {
class Sprite;
class SpriteRenderer;
class TypeRegistry;
}  // namespace Engine

// The lobby's experience gauge: one stretch per medal, the medal's kind shown by the icon, the
// medal itself at the top and the line in the kind's colour.
class LobbyGauge : public Gauge {
public:
    // Medals of one kind come in threes.
    static constexpr int32_t MEDALS_PER_KIND = 3;
    static constexpr int32_t LAST_KIND = 4;

    Engine::Ref<Engine::SpriteRenderer> icon;
    Engine::Ref<Engine::SpriteRenderer> topIcon;
    Engine::Ref<Engine::SpriteRenderer> line;
    std::vector<std::shared_ptr<Engine::Sprite>> iconSprites;
    std::vector<std::shared_ptr<Engine::Sprite>> topIconSprites;
    std::vector<std::shared_ptr<Engine::Sprite>> LineSprites;
    std::vector<Engine::Color> lineColor;

    int32_t medalIndex = -1;
    int32_t kind = -1;
    // Points already in the stretch being filled.
    int32_t otherExp = -1;

    // The stretch the stored total is in; with the whole gauge full, 0 and `otherExp` untouched.
    int32_t GetMedalIndex();
    void SetGauge();
    // At the slid-in place at once.
    void InGauge02();

    static void RegisterType(Engine::TypeRegistry& registry);
};
