#include "engine/content/SpriteDescription.h"

#include "engine/assets/CodecContext.h"
#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Engine {

using nlohmann::json;

namespace {

bool ReadShape(const json& value, const std::string& where, EPlaceholderShape& shape,
               std::vector<std::string>& errors) {
    if (value == "rect") {
        shape = EPlaceholderShape::Rect;
    } else if (value == "ellipse") {
        shape = EPlaceholderShape::Ellipse;
    } else {
        errors.push_back(where + ": expected \"rect\" or \"ellipse\", got " + ReadContext::Describe(value));
        return false;
    }
    return true;
}

bool Positive(bool positive, const std::string& where, std::vector<std::string>& errors) {
    if (!positive) errors.push_back(where + ": must be above 0");
    return positive;
}

template <class T>
bool ReadInto(const json& value, const std::string& where, T& out, std::vector<std::string>& errors) {
    auto v = ReadPlainValue<T>(value, where, errors);
    if (v) out = std::move(*v);
    return v.has_value();
}

}  // namespace

std::optional<SpriteDescription> SpriteDescription::Read(const json& value, const std::string& where,
                                                         std::vector<std::string>& errors) {
    if (!value.is_object()) {
        errors.push_back(where + ": expected an object, got " + ReadContext::Describe(value));
        return std::nullopt;
    }
    SpriteDescription d;
    SpritePlaceholder look;
    bool hasLook = false;
    bool ok = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = where + ": " + key;
        if (key == "pivot") {
            ok = ReadInto(*it, at, d.pivot, errors) && ok;
        } else if (key == "pixelsPerUnit") {
            ok = ReadInto(*it, at, d.pixelsPerUnit, errors) && Positive(d.pixelsPerUnit > 0, at, errors) && ok;
        } else if (key == "border") {
            ok = ReadInto(*it, at, d.border, errors) && ok;
        } else if (key == "physicsShapes") {
            ok = ReadInto(*it, at, d.physicsShapes, errors) && ok;
        } else if (key == "shape") {
            hasLook = true;
            ok = ReadShape(*it, at, look.shape, errors) && ok;
        } else if (key == "color") {
            hasLook = true;
            ok = ReadInto(*it, at, look.color, errors) && ok;
        } else if (key == "size") {
            hasLook = true;
            ok = ReadInto(*it, at, look.size, errors) && Positive(look.size.x > 0 && look.size.y > 0, at, errors) && ok;
        } else if (key == "label") {
            hasLook = true;
            ok = ReadInto(*it, at, look.label, errors) && ok;
        } else {
            errors.push_back(at +
                             ": unknown key (pivot, pixelsPerUnit, border, physicsShapes, shape, color, size, label)");
            ok = false;
        }
    }
    if (hasLook) d.placeholder = std::move(look);
    if (!ok) return std::nullopt;
    return d;
}

namespace {

void ApplyShapes(Sprite& sprite, const std::vector<std::vector<Vector2>>& pixelShapes, float pixelsPerUnit) {
    if (pixelShapes.empty()) return;
    std::vector<std::vector<Vector2>> shapes = pixelShapes;
    for (auto& shape : shapes)
        for (Vector2& p : shape) p = p / pixelsPerUnit;
    sprite.OverridePhysicsShapes(std::move(shapes));
}

}  // namespace

std::shared_ptr<Sprite> SpriteDescription::MakeSprite(std::shared_ptr<Texture2D> texture) const {
    if (!texture) return nullptr;
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    std::shared_ptr<Sprite> sprite = Sprite::Create(std::move(texture), whole, pivot, pixelsPerUnit, border);
    if (sprite) ApplyShapes(*sprite, physicsShapes, pixelsPerUnit);
    return sprite;
}

std::shared_ptr<Sprite> SpriteDescription::MakePlaceholderSprite(const std::string& name) const {
    if (!placeholder) return nullptr;
    SpritePlaceholder look = *placeholder;
    // An unlabelled look shows its picture's name, so a scene says which art is still missing.
    if (look.label.empty()) look.label = name;
    std::shared_ptr<Sprite> sprite = Sprite::CreatePlaceholder(look, pivot, pixelsPerUnit, border);
    sprite->name = name;
    ApplyShapes(*sprite, physicsShapes, pixelsPerUnit);
    return sprite;
}

}  // namespace Engine
