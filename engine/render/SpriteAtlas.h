#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace Engine {

// A named set of sprites looked up by sprite name.
class SpriteAtlas final : public Object {
public:
    std::string name;

    void Add(std::shared_ptr<Sprite> sprite);
    // The first sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    int spriteCount() const { return static_cast<int>(_sprites.size()); }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return _sprites; }

private:
    std::vector<std::shared_ptr<Sprite>> _sprites;
};

}  // namespace Engine
