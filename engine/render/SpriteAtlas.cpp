/*
 * Keeps shared sprites in insertion order, drops null ones, and searches linearly, so the earliest
 * of duplicate names wins.
 */
#include "engine/render/SpriteAtlas.h"

namespace Engine {

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (sprite) _sprites.push_back(std::move(sprite));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    for (const auto& s : _sprites)
        if (s->name == spriteName) return s;
    return nullptr;
}

}  // namespace Engine
