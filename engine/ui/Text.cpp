/*
 * Gathers a text's fields into generation settings, lays the text out from them and draws one
 * textured quad per visible run. The full layout and the two preferred sizes are cached
 * separately, each beside a copy of the inputs it came from, and are redone on the next request
 * after an input differs. The layout pass has its own record of inputs, so reading a size does not
 * hide a change from it.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextRunCache.h"
#include "engine/ui/UIMesh.h"

namespace Engine {

Text::Text() : ILayoutWatched(this) { color = Color::FromBytes(50, 50, 50); }

bool Text::LayoutInputsChanged() {
    LayoutInputs& seen = _laidOutFrom;
    bool changed = Remember(seen.active, isActiveAndEnabled());
    // An inactive text reports only the switch itself. Edits made meanwhile are not remembered, so
    // they are compared once it is active again.
    if (!seen.active) return changed;
    // `|=` evaluates its right side even when a change is already found, so all inputs are
    // remembered in one pass. With `||` a second changed field would be reported again in the next
    // frame.
    changed |= Remember(seen.text, text);
    changed |= Remember(seen.font, font);
    // The order must match the tuple in LayoutInputs. Colour is left out because it does not
    // affect sizes.
    changed |= Remember(seen.settings, std::make_tuple(fontSize, fontStyle, lineSpacing, supportRichText, alignment,
                                                       horizontalOverflow, verticalOverflow, resizeTextForBestFit,
                                                       resizeTextMinSize, resizeTextMaxSize, FontLibrary::version()));
    return changed;
}

TextGenerationSettings Text::GetGenerationSettings() const {
    TextGenerationSettings s;
    s.fontName = font;
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.color = color;
    s.richText = supportRichText;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    // A new version makes the settings compare unequal, which outdates the layout and both
    // preferred sizes.
    s.fontVersion = FontLibrary::version();
    return s;
}

const TextGenerator& Text::cachedTextGenerator() const {
    const TextGenerationSettings s = GetGenerationSettings();
    const Rect r = rectTransform()->rect();
    // The flag forces the first layout, when the stored copies are still defaults that might
    // happen to match. Colour counts here, unlike for the sizes, because runs carry it.
    if (!_generated || !(s == _generatedSettings) || text != _generatedText || !(r == _generatedRect)) {
        _generator.Populate(text, s, r);
        _generatedSettings = s;
        _generatedText = text;
        _generatedRect = r;
        _generated = true;
    }
    return _generator;
}

float Text::preferredWidth() const {
    TextGenerationSettings s = GetGenerationSettings();
    s.color = Color::white;  // colours do not change sizes
    if (!_widthKnown || !(s == _widthSettings) || text != _widthText) {
        _width = TextGenerator::PreferredWidth(text, s);
        _widthSettings = s;
        _widthText = text;
        _widthKnown = true;
    }
    return _width;
}

float Text::preferredHeight() const {
    TextGenerationSettings s = GetGenerationSettings();
    s.color = Color::white;
    const float width = rectTransform()->rect().width;
    // The width is part of the key because it decides where lines wrap, and so how many there are.
    if (!_heightKnown || !(s == _heightSettings) || text != _heightText || width != _heightFor) {
        _height = TextGenerator::PreferredHeight(text, s, width);
        _heightSettings = s;
        _heightText = text;
        _heightFor = width;
        _heightKnown = true;
    }
    return _height;
}

void Text::PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const {
    const TextGenerator& gen = cachedTextGenerator();
    const float scale = context.pixelsPerUnit > 0 ? context.pixelsPerUnit : 1.0f;
    for (const TextRun& run : gen.runs()) {
        // Pictures are made at screen resolution and scaled back to local units: size 14 at 2
        // pixels per unit is rendered at 28, and a picture 60 pixels wide then covers 30 units.
        const int pixelSize = static_cast<int>(std::lround(static_cast<float>(run.size) * scale));
        const TextRunCache::Entry* picture = TextRunCache::Get(run.face, pixelSize, run.bold, run.italic, run.text);
        // Blank runs and failed renders have no picture and add no quad.
        if (!picture) continue;
        // The run's position is on the baseline, so the picture's top lies one ascent above it.
        const float top = run.position.y + picture->ascent / scale;
        const Vector2 min(run.position.x, top - static_cast<float>(picture->height) / scale);
        const Vector2 max(run.position.x + static_cast<float>(picture->width) / scale, top);
        // Each run has its own texture, hence its own part.
        mesh.BeginPart(picture->texture.get(), nullptr);
        mesh.AddQuad(min, max, Vector2(0, 0), Vector2(1, 1), run.color);
    }
}

void Text::RegisterType(TypeRegistry& registry) {
    registry.Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

}  // namespace Engine
