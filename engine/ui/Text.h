#pragma once

#include <string>
#include <tuple>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutTracker.h"
#include "engine/ui/TextGenerator.h"

namespace Engine {

// A block of text in its rectangle. `font` is a font name of the font table (assets/fonts.json);
// an unknown or empty name takes the display face. "\n" breaks lines; with rich text on,
// <b>, <i>, <size=N> and <color=...> tags style parts of it.
//
// Its preferred width is the longest line unwrapped; its preferred height is the height of all
// lines wrapped at its current width. A size fitter on it resizes it in the frame's layout pass.
class Text : public Graphic, public ILayoutElement, public ILayoutWatched {
public:
    Text();

    std::string text;
    std::string font;
    int fontSize = 14;
    EFontStyle fontStyle = EFontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    ETextAnchor alignment = ETextAnchor::UpperLeft;
    EHorizontalWrapMode horizontalOverflow = EHorizontalWrapMode::Wrap;
    EVerticalWrapMode verticalOverflow = EVerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

private:
    // What its sizes were last laid out from, beside the fields it copies: the layout pass looks
    // at every text in every frame.
    struct LayoutInputs {
        bool active = false;
        std::string text, font;
        // Size, style, spacing, rich text, alignment, overflows, best fit and the font table's
        // version, in that order.
        std::tuple<int, EFontStyle, float, bool, ETextAnchor, EHorizontalWrapMode, EVerticalWrapMode, bool, int, int,
                   int>
            settings;
    } _laidOutFrom;

public:
    TextGenerationSettings GetGenerationSettings() const;
    // The layout of the text in its current rectangle.
    const TextGenerator& cachedTextGenerator() const;
    int fontSizeUsedForBestFit() const { return cachedTextGenerator().fontSizeUsedForBestFit(); }
    int lineCount() const { return static_cast<int>(cachedTextGenerator().lines().size()); }

    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1.0f; }
    float flexibleHeight() const override { return -1.0f; }

    void PopulateMesh(UIMesh& mesh, const UIMeshContext& context) const override;
    bool LayoutInputsChanged() override;

    static void RegisterType(TypeRegistry& registry);

private:
    mutable TextGenerator _generator;
    mutable TextGenerationSettings _generatedSettings;
    mutable std::string _generatedText;
    mutable Rect _generatedRect;
    mutable bool _generated = false;

    mutable TextGenerationSettings _widthSettings;
    mutable std::string _widthText;
    mutable float _width = 0;
    mutable bool _widthKnown = false;

    mutable TextGenerationSettings _heightSettings;
    mutable std::string _heightText;
    mutable float _heightFor = 0;
    mutable float _height = 0;
    mutable bool _heightKnown = false;
};

}  // namespace Engine
