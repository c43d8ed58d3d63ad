/*
 * Teaches the scene-file system to read, build, copy and write UI data. RegisterUISceneFiles is
 * the single entry point and has to run before a file with a "rect" block or UI fields is
 * compiled. Reading and building are separate steps: a reader checks the JSON and leaves behind a
 * setter, and that setter later changes the live object or field. Errors are therefore reported
 * while compiling, before an object is touched. Copying a live object takes another route, through
 * the transform copier and the codecs' copy functions, which must carry the same state as the file
 * route.
 */
#include "engine/ui/UISceneFiles.h"

#include <optional>

#include "engine/assets/EventBinding.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

namespace {

using json = nlohmann::json;

// Accepts exactly two numbers, whole or fractional: [20, -20] passes, while [20], [1, 2, 3] and
// ["1", 2] are refused and leave `out` untouched. The array and size tests must come first,
// because indexing a const json value out of range is undefined.
bool ReadVector2(const json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = Vector2(j[0].get<float>(), j[1].get<float>());
    return true;
}

// What one "rect" block says, gathered before anything is applied. An empty optional means the key
// was absent and the rectangle keeps its current value, which differs from an explicit zero:
// "sizeDelta": [0, 900] really sets a width delta of 0.
struct RectValues {
    bool fill = false;
    std::optional<Vector2> anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, offsetMin, offsetMax;
};

// Collects all errors in the block instead of stopping at the first, so an author sees every bad
// key in one run. `setter` is assigned only when the whole block is good, so a faulty block never
// applies half of its values.
bool ReadRectBlock(const json& v, ReadContext& ctx, ObjectSetter& setter) {
    if (!v.is_object()) {
        ctx.Error("expected an object, got " + ReadContext::Describe(v));
        return false;
    }
    RectValues values;
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        // Keeps the current key on the error path while this loop body runs, so it has to stay a
        // named local even though nothing reads it. The "unknown key" message below does not name
        // the key itself; the path does.
        auto at = ctx.Member("." + it.key());
        const std::string& key = it.key();
        // The one key that takes a boolean instead of a pair, so it is handled before the slot
        // lookup. "fill": false is valid and has the same effect as leaving the key out.
        if (key == "fill") {
            if (!it->is_boolean()) {
                ctx.Error("expected true or false, got " + ReadContext::Describe(*it));
                ok = false;
            } else {
                values.fill = it->get<bool>();
            }
            continue;
        }
        // Maps the key to the member it fills. A new vector key needs three edits: a member in
        // RectValues, a branch here and a line in the setter below. With the last one left out,
        // the key would be accepted and then ignored.
        std::optional<Vector2>* slot = key == "anchorMin"          ? &values.anchorMin
                                       : key == "anchorMax"        ? &values.anchorMax
                                       : key == "pivot"            ? &values.pivot
                                       : key == "sizeDelta"        ? &values.sizeDelta
                                       : key == "anchoredPosition" ? &values.anchoredPosition
                                       : key == "offsetMin"        ? &values.offsetMin
                                       : key == "offsetMax"        ? &values.offsetMax
                                                                   : nullptr;
        if (!slot) {
            ctx.Error("unknown key");
            ok = false;
            continue;
        }
        Vector2 value;
        if (!ReadVector2(*it, value)) {
            ctx.Error("expected [x, y], got " + ReadContext::Describe(*it));
            ok = false;
            continue;
        }
        *slot = value;
    }
    if (!ok) return false;
    // Captures the values by copy because it runs after this function has returned, and possibly
    // for several objects built from one compiled file. The order of application is fixed here and
    // does not depend on the order of keys in the file.
    setter = [values](GameObject* go, BuildContext&) {
        // The object may still have a plain transform at this point; this is where the block turns
        // it into a rectangle.
        RectTransform* rt = EnsureRectTransform(go);
        // Goes first so that explicit keys refine the filled rectangle. With {"fill": true,
        // "pivot": [0, 1]} the pivot survives; the other way round the reset could overwrite it.
        if (values.fill) rt->ResetToFillParent();
        if (values.anchorMin) rt->SetAnchorMin(*values.anchorMin);
        if (values.anchorMax) rt->SetAnchorMax(*values.anchorMax);
        if (values.pivot) rt->SetPivot(*values.pivot);
        if (values.sizeDelta) rt->SetSizeDelta(*values.sizeDelta);
        if (values.anchoredPosition) rt->SetAnchoredPosition(*values.anchoredPosition);
        // Offsets come after the anchors they are measured from, and after the size and position.
        // In a block that gives both forms, the offsets are applied last.
        if (values.offsetMin) rt->SetOffsetMin(*values.offsetMin);
        if (values.offsetMax) rt->SetOffsetMax(*values.offsetMax);
    };
    return true;
}

// A rectangle is its object's transform, not one of the components a file lists, so a reference
// to one names the object.
void AddRectTransformRef() {
    // Supplies read, copy and write by hand instead of using AddRef like the components further
    // down. All three go through the owning game object and fetch its rectangle again with
    // RectTransform::Of.
    ValueCodec c;
    c.typeName = "Ref<RectTransform>";
    c.read = [](const json& j, ReadContext& ctx, ValueSetter& setter) {
        // An explicit null still needs a setter, since it has to clear whatever the field held
        // before.
        if (j.is_null()) {
            setter = [](void* a, BuildContext&) { *static_cast<Ref<RectTransform>*>(a) = nullptr; };
            return true;
        }
        // The size test refuses extra keys next to "ref". The contains test guards the lookup
        // after it, because operator[] on a const json object requires the key to exist.
        if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Error("expected {\"ref\": \"object path\"} or null, got " + ReadContext::Describe(j));
            return false;
        }
        // Only this number is kept for the setter, not the JSON. The path is turned into a live
        // object at build time, so a file can name an object that is built later than the one
        // holding the reference.
        const int reference = ctx.Reference(j["ref"].get<std::string>(), nullptr);
        setter = [reference](void* a, BuildContext& b) {
            // The rectangle is looked up when the setter runs, so the target must have become one
            // by then. An object that cannot be found, or that has a plain transform, leaves the
            // reference null.
            GameObject* go = b.Object(reference);
            *static_cast<Ref<RectTransform>*>(a) = go ? RectTransform::Of(go->transform()) : nullptr;
        };
        return true;
    };
    // Redirects the reference from the template's object to its counterpart in the copy. Copying
    // the pointer as it is would leave a copied scroll view moving the original's content. An
    // empty reference stays empty.
    c.copy = [](const void* from, void* to, CopyContext& ctx) {
        const RectTransform* original = static_cast<const Ref<RectTransform>*>(from)->Get();
        GameObject* go = original ? ctx.Map(original->gameObject()) : nullptr;
        *static_cast<Ref<RectTransform>*>(to) = go ? RectTransform::Of(go->transform()) : nullptr;
    };
    // An empty reference and a target without a path both become null, which the reader above
    // accepts, so written output can be read back. The double braces build an object with one
    // member, {"ref": path}.
    c.write = [](const void* v, WriteContext& ctx) -> json {
        const RectTransform* target = static_cast<const Ref<RectTransform>*>(v)->Get();
        if (!target) return nullptr;
        auto path = ctx.PathOf(target->gameObject());
        if (!path) return nullptr;
        return {{"ref", *path}};
    };
    // The codec is stored under the C++ field type, so it serves any field declared as
    // Ref<RectTransform>. The next call covers vectors of them.
    ValueCodecs::Add(typeid(Ref<RectTransform>), std::move(c));
    ValueCodecs::AddVectorOf<Ref<RectTransform>>();
}

// Ties each enumerator to the text that stands for it in files, as in "alignment": "MiddleCenter".
// The strings are the file format: an enumerator can be renamed in C++ without harm as long as its
// string stays, but changing a string breaks existing files. A new enumerator has to be added here
// as well, or files have no name for it.
void AddEnums() {
    using V = ValueCodecs;
    V::AddEnum<ERenderMode>("ERenderMode", {{"ScreenSpaceOverlay", ERenderMode::ScreenSpaceOverlay},
                                            {"ScreenSpaceCamera", ERenderMode::ScreenSpaceCamera},
                                            {"WorldSpace", ERenderMode::WorldSpace}});
    V::AddEnum<EScaleMode>("EScaleMode", {{"ConstantPixelSize", EScaleMode::ConstantPixelSize},
                                          {"ScaleWithScreenSize", EScaleMode::ScaleWithScreenSize},
                                          {"ConstantPhysicalSize", EScaleMode::ConstantPhysicalSize}});
    V::AddEnum<EScreenMatchMode>("EScreenMatchMode", {{"MatchWidthOrHeight", EScreenMatchMode::MatchWidthOrHeight},
                                                      {"Expand", EScreenMatchMode::Expand},
                                                      {"Shrink", EScreenMatchMode::Shrink}});
    V::AddEnum<EImageType>("EImageType", {{"Simple", EImageType::Simple},
                                          {"Sliced", EImageType::Sliced},
                                          {"Tiled", EImageType::Tiled},
                                          {"Filled", EImageType::Filled}});
    V::AddEnum<EFillMethod>("EFillMethod", {{"Horizontal", EFillMethod::Horizontal},
                                            {"Vertical", EFillMethod::Vertical},
                                            {"Radial90", EFillMethod::Radial90},
                                            {"Radial180", EFillMethod::Radial180},
                                            {"Radial360", EFillMethod::Radial360}});
    V::AddEnum<EFontStyle>("EFontStyle", {{"Normal", EFontStyle::Normal},
                                          {"Bold", EFontStyle::Bold},
                                          {"Italic", EFontStyle::Italic},
                                          {"BoldAndItalic", EFontStyle::BoldAndItalic}});
    V::AddEnum<ETextAnchor>("ETextAnchor", {{"UpperLeft", ETextAnchor::UpperLeft},
                                            {"UpperCenter", ETextAnchor::UpperCenter},
                                            {"UpperRight", ETextAnchor::UpperRight},
                                            {"MiddleLeft", ETextAnchor::MiddleLeft},
                                            {"MiddleCenter", ETextAnchor::MiddleCenter},
                                            {"MiddleRight", ETextAnchor::MiddleRight},
                                            {"LowerLeft", ETextAnchor::LowerLeft},
                                            {"LowerCenter", ETextAnchor::LowerCenter},
                                            {"LowerRight", ETextAnchor::LowerRight}});
    V::AddEnum<EHorizontalWrapMode>("EHorizontalWrapMode",
                                    {{"Wrap", EHorizontalWrapMode::Wrap}, {"Overflow", EHorizontalWrapMode::Overflow}});
    V::AddEnum<EVerticalWrapMode>(
        "EVerticalWrapMode", {{"Truncate", EVerticalWrapMode::Truncate}, {"Overflow", EVerticalWrapMode::Overflow}});
    V::AddEnum<ETransition>(
        "ETransition",
        {{"None", ETransition::None}, {"ColorTint", ETransition::ColorTint}, {"SpriteSwap", ETransition::SpriteSwap}});
    V::AddEnum<EToggleTransition>("EToggleTransition",
                                  {{"None", EToggleTransition::None}, {"Fade", EToggleTransition::Fade}});
    V::AddEnum<ESliderDirection>("ESliderDirection", {{"LeftToRight", ESliderDirection::LeftToRight},
                                                      {"RightToLeft", ESliderDirection::RightToLeft},
                                                      {"BottomToTop", ESliderDirection::BottomToTop},
                                                      {"TopToBottom", ESliderDirection::TopToBottom}});
    V::AddEnum<EMovementType>("EMovementType", {{"Unrestricted", EMovementType::Unrestricted},
                                                {"Elastic", EMovementType::Elastic},
                                                {"Clamped", EMovementType::Clamped}});
    V::AddEnum<ELineType>("ELineType", {{"SingleLine", ELineType::SingleLine},
                                        {"MultiLineSubmit", ELineType::MultiLineSubmit},
                                        {"MultiLineNewline", ELineType::MultiLineNewline}});
    V::AddEnum<EContentType>("EContentType", {{"Standard", EContentType::Standard},
                                              {"IntegerNumber", EContentType::IntegerNumber},
                                              {"DecimalNumber", EContentType::DecimalNumber},
                                              {"Password", EContentType::Password}});
    V::AddEnum<EFitMode>("EFitMode", {{"Unconstrained", EFitMode::Unconstrained},
                                      {"MinSize", EFitMode::MinSize},
                                      {"PreferredSize", EFitMode::PreferredSize}});
    V::AddEnum<EGridCorner>("EGridCorner", {{"UpperLeft", EGridCorner::UpperLeft},
                                            {"UpperRight", EGridCorner::UpperRight},
                                            {"LowerLeft", EGridCorner::LowerLeft},
                                            {"LowerRight", EGridCorner::LowerRight}});
    V::AddEnum<EGridAxis>("EGridAxis", {{"Horizontal", EGridAxis::Horizontal}, {"Vertical", EGridAxis::Vertical}});
    V::AddEnum<EGridConstraint>("EGridConstraint", {{"Flexible", EGridConstraint::Flexible},
                                                    {"FixedColumnCount", EGridConstraint::FixedColumnCount},
                                                    {"FixedRowCount", EGridConstraint::FixedRowCount}});
}

}  // namespace

// Registers into process-wide tables, so the flag lives as long as the process. The tests rely on
// this, calling it again before each test case.
void RegisterUISceneFiles() {
    static bool done = false;
    if (done) return;
    done = true;
    // From here on the compiler hands each object's "rect" value to ReadRectBlock.
    SceneFiles::RegisterObjectBlock("rect", ReadRectBlock);
    // A copy of a live UI object is shaped like its template.
    SetTransformCopier([](const Transform& from, GameObject& to) {
        // The copier also receives objects with plain transforms; for those the cast gives null
        // and the copy is left alone.
        const auto* rect = dynamic_cast<const RectTransform*>(&from);
        if (!rect) return;
        RectTransform* copy = EnsureRectTransform(&to);
        // Anchors and pivot go before size and position, as in the file setter. These five values
        // also reproduce a rectangle that was written with "fill" or offsets, so neither needs a
        // line of its own. Any further state added to RectTransform would have to be copied here
        // too, or copies of live objects would lose it.
        copy->SetAnchorMin(rect->anchorMin());
        copy->SetAnchorMax(rect->anchorMax());
        copy->SetPivot(rect->pivot());
        copy->SetSizeDelta(rect->sizeDelta());
        copy->SetAnchoredPosition(rect->anchoredPosition());
    });
    AddEnums();
    // In this and the following records, the string is the key used in files and the member
    // pointer says where the value goes. A member without a Field line cannot be set from a file.
    ValueCodecs::AddRecord<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
    ValueCodecs::AddRecord<SpriteState>("SpriteState")
        .Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("selectedSprite", &SpriteState::selectedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);
    ValueCodecs::AddRecord<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
    ValueCodecs::AddRecord<DropdownOption>("DropdownOption")
        .Field("text", &DropdownOption::text)
        .Field("image", &DropdownOption::image);
    // Lets a field hold a whole list of these records, as a drop-down's options need.
    ValueCodecs::AddVectorOf<DropdownOption>();

    // Rectangles have their own codec; the AddRef calls after it are for types found as components
    // on an object.
    AddRectTransformRef();
    ValueCodecs::AddRef<Camera>();
    ValueCodecs::AddRef<Canvas>();
    ValueCodecs::AddRef<Graphic>();
    ValueCodecs::AddRef<Image>();
    ValueCodecs::AddRef<Text>();
    ValueCodecs::AddRef<Selectable>();
    ValueCodecs::AddRef<Button>();
    ValueCodecs::AddRef<Toggle>();
    ValueCodecs::AddRef<ToggleGroup>();
    ValueCodecs::AddRef<Slider>();
    ValueCodecs::AddRef<ScrollRect>();
    ValueCodecs::AddRef<InputField>();
    ValueCodecs::AddRef<Dropdown>();

    // One codec for each argument list an event can have, starting with events that pass nothing.
    // A UI event with a new argument type needs its own line here before files can bind listeners
    // to it.
    ValueCodecs::AddEvent<>();
    ValueCodecs::AddEvent<bool>();
    ValueCodecs::AddEvent<float>();
    ValueCodecs::AddEvent<int>();
    ValueCodecs::AddEvent<std::string>();
    ValueCodecs::AddEvent<Vector2>();
}

}  // namespace Engine
