/*
 * Turns JSON settings into a SpriteDescription, and that into sprites or textures. Read checks
 * every key and gives a description only when none is at fault. MakeSprite applies the settings to
 * a real picture, while MakePlaceholderSprite and PaintPlaceholder stand in for a picture that
 * does not exist. Both placeholder paths try PaintGlyph first and fall back to a box, and both
 * take their pixel sizes from PaintSizeOf.
 */
#include "engine/content/SpriteDescription.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/CodecContext.h"
#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/platform/device/Device.h"

namespace Engine {

using nlohmann::json;

namespace {

// Comparing JSON with a text is false for any other type, so a number or null ends in the error
// branch too. `shape` is left as it was on failure.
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

// Gives the condition back so that a range check can be chained after ReadInto with `&&`. A value
// of the wrong type then stops the chain and is not reported a second time as out of range.
bool Positive(bool positive, const std::string& where, std::vector<std::string>& errors) {
    if (!positive) errors.push_back(where + ": must be above 0");
    return positive;
}

// On failure `out` keeps its value, normally the member's default; the fault is already in
// `errors`.
template <class T>
bool ReadInto(const json& value, const std::string& where, T& out, std::vector<std::string>& errors) {
    auto v = ReadPlainValue<T>(value, where, errors);
    if (v) out = std::move(*v);
    return v.has_value();
}

}  // namespace

// Each reader call stands left of `&& ok`, so it still runs after an earlier fault and one pass
// reports them all. With `ok` first, the first bad key would silence the checks of the later ones.
std::optional<SpriteDescription> SpriteDescription::Read(const json& value, const std::string& where,
                                                         std::vector<std::string>& errors) {
    if (!value.is_object()) {
        errors.push_back(where + ": expected an object, got " + ReadContext::Describe(value));
        return std::nullopt;
    }
    SpriteDescription d;
    SpritePlaceholder look;
    GlyphLook glyph;
    bool hasLook = false, hasGlyph = false, glyphSettings = false;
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
            // Set without asking for a glyph, which may come later among the keys. PaintGlyph, the
            // reader of this flag, returns early when there is no glyph.
            hasLook = d.glyphBackdrop = true;
            ok = ReadShape(*it, at, look.shape, errors) && ok;
        } else if (key == "color") {
            hasLook = d.glyphBackdrop = true;
            ok = ReadInto(*it, at, look.color, errors) && ok;
        } else if (key == "size") {
            hasLook = true;
            ok = ReadInto(*it, at, look.size, errors) && Positive(look.size.x > 0 && look.size.y > 0, at, errors) && ok;
        } else if (key == "label") {
            hasLook = true;
            ok = ReadInto(*it, at, look.label, errors) && ok;
        } else if (key == "glyph") {
            // A glyph also counts as a look, so a description from Read never has a glyph without
            // a placeholder. PaintGlyph needs both, as the size comes from the placeholder.
            hasLook = hasGlyph = true;
            ok = ReadInto(*it, at, glyph.glyph, errors) && ok;
            if (glyph.glyph.empty()) {
                errors.push_back(at + ": must not be empty");
                ok = false;
            }
        } else if (key == "rotation") {
            glyphSettings = true;
            ok = ReadInto(*it, at, glyph.rotation, errors) && ok;
        } else if (key == "mirror") {
            glyphSettings = true;
            ok = ReadInto(*it, at, glyph.mirror, errors) && ok;
        } else if (key == "tint") {
            glyphSettings = true;
            ok = ReadInto(*it, at, glyph.tint, errors) && ok;
        } else if (key == "glyphScale") {
            glyphSettings = true;
            ok = ReadInto(*it, at, glyph.scale, errors) &&
                 Positive(glyph.scale > 0 && glyph.scale <= 1, at + " (at most 1)", errors) && ok;
        } else {
            errors.push_back(at +
                             ": unknown key (pivot, pixelsPerUnit, border, physicsShapes, shape, color, size, label, "
                             "glyph, rotation, mirror, tint, glyphScale)");
            ok = false;
        }
    }
    // Can only be judged after the loop, since the glyph may follow its settings. For example, a
    // shape with a rotation but no glyph is refused.
    if (glyphSettings && !hasGlyph) {
        errors.push_back(where + ": rotation, mirror, tint and glyphScale belong to a look with a glyph");
        ok = false;
    }
    // Filled only when a key asked for it, because a present placeholder means that a look was
    // declared, even one made entirely of defaults.
    if (hasLook) d.placeholder = std::move(look);
    if (hasGlyph) d.glyph = std::move(glyph);
    if (!ok) return std::nullopt;
    return d;
}

namespace {

// Converts outlines from pixels to units: at 100 pixels per unit the point (-50, 0) becomes (-0.5,
// 0). Works on a copy because the description is const and can make further sprites. Without
// outlines the sprite keeps the shape it has.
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
    // Measured before the texture is moved into Create, which leaves the local pointer empty.
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    std::shared_ptr<Sprite> sprite = Sprite::Create(std::move(texture), whole, pivot, pixelsPerUnit, border);
    if (sprite) ApplyShapes(*sprite, physicsShapes, pixelsPerUnit);
    return sprite;
}

namespace {

// What a look has written on it: its own label; else, in debug runs, its picture's name, so a
// developer sees which art is still missing while a child sees only the picture.
std::string CaptionOf(const SpritePlaceholder& look, const std::string& name) {
    if (!look.label.empty()) return look.label;
    return Device::isDebugBuild() ? name : std::string();
}

// The look's size in pixels and the size it is painted at (smaller for very large looks).
struct PaintSize {
    int width, height;  // as declared
    int paintedWidth, paintedHeight;
};

// Rounds the declared size to whole pixels, then shrinks both sides by one factor so that the
// longer one fits MAX_SIDE. If that limit were 1000, a 4000 x 100 look would get k = 0.25 and be
// painted at 1000 x 25. The cap of 1 keeps small looks from being enlarged.
PaintSize PaintSizeOf(const SpritePlaceholder& look) {
    PaintSize s;
    s.width = std::max(1, static_cast<int>(std::lround(look.size.x)));
    s.height = std::max(1, static_cast<int>(std::lround(look.size.y)));
    const float k =
        std::min(1.0f, static_cast<float>(LookPainter::MAX_SIDE) / static_cast<float>(std::max(s.width, s.height)));
    // The lower bound matters for very thin looks: a side of 1 pixel at k = 0.25 would round to 0.
    s.paintedWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.width) * k)));
    s.paintedHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.height) * k)));
    return s;
}

}  // namespace

std::shared_ptr<Texture2D> SpriteDescription::PaintGlyph(const std::string& caption) const {
    if (!placeholder || !glyph) return nullptr;
    const PaintSize s = PaintSizeOf(*placeholder);
    return LookPainter::PaintGlyph(*glyph, s.paintedWidth, s.paintedHeight, glyphBackdrop ? &*placeholder : nullptr,
                                   caption);
}

// Tries the glyph first and draws the box when there is no glyph or no sprite came of it. The name
// serves as caption, in the warning and as the sprite's name.
std::shared_ptr<Sprite> SpriteDescription::MakePlaceholderSprite(const std::string& name) const {
    if (!placeholder) return nullptr;
    // A copy, because the caption replaces the label and the description must stay unchanged.
    SpritePlaceholder look = *placeholder;
    look.label = CaptionOf(look, name);
    std::shared_ptr<Sprite> sprite;
    if (glyph) {
        if (std::shared_ptr<Texture2D> texture = PaintGlyph(look.label)) {
            // Painted smaller than declared: as many more pixels per unit, so the size stays.
            const PaintSize s = PaintSizeOf(look);
            // With 2000 pixels declared and 1000 painted, k is 0.5: 100 pixels per unit become 50,
            // and the sprite stays 20 units wide. The border shrinks with the pixels, from 12 to
            // 6.
            const float k = static_cast<float>(s.paintedWidth) / static_cast<float>(s.width);
            const Rect whole(0, 0, static_cast<float>(s.paintedWidth), static_cast<float>(s.paintedHeight));
            sprite = Sprite::Create(std::move(texture), whole, pivot, pixelsPerUnit * k, border * k);
        } else {
            Debug::LogWarning(name + ": the glyph \"" + glyph->glyph +
                              "\" is in none of the fonts; its box is shown instead.");
        }
    }
    // The box takes the unscaled settings, as `look` still carries its declared size.
    if (!sprite) sprite = Sprite::CreatePlaceholder(look, pivot, pixelsPerUnit, border);
    if (!sprite) return nullptr;
    sprite->name = name;
    // Outlines are written in declared pixels, so they are divided by the unscaled pixelsPerUnit
    // even when the glyph was painted smaller.
    ApplyShapes(*sprite, physicsShapes, pixelsPerUnit);
    return sprite;
}

std::shared_ptr<Texture2D> SpriteDescription::PaintPlaceholder(const std::string& name) const {
    if (!placeholder) return nullptr;
    const PaintSize s = PaintSizeOf(*placeholder);
    std::shared_ptr<Texture2D> texture;
    // The empty caption keeps the label and the debug name out of these pixels. The result has the
    // painted size, which can be below the declared one, whereas the box below is requested at the
    // declared size.
    if (std::shared_ptr<Texture2D> painted = PaintGlyph("")) {
        // The painted look is shared; a Part may write to this one.
        texture = Texture2D::Create(painted->width(), painted->height(), ETextureFormat::RGBA32, false);
        texture->SetPixels32(painted->GetPixels32());
        texture->Apply();
    } else {
        texture = LookPainter::PaintBox(*placeholder, s.width, s.height);
    }
    texture->name = name;
    return texture;
}

}  // namespace Engine
