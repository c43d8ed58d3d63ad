/*
 * Registers codecs for scene-file fields, once per process. The UI's own registration runs first,
 * and the later steps look a type up before adding it, so a codec that already exists is kept.
 */
#include "modules/screen_effect/TemplateFileSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ValueCodecs.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UISceneFiles.h"

namespace Tovix::Module::ScreenEffect {

namespace {

using Engine::ValueCodecs;
using nlohmann::json;

template <class T>
void ResourceIfMissing() {
    if (!ValueCodecs::Find<std::shared_ptr<T>>()) ValueCodecs::AddResource<T>();
}

// An ease by name; null or "Unset" leaves the choice to the tweening library.
void AddOptionalEase() {
    using OptionalEase = std::optional<Engine::EEase>;
    if (ValueCodecs::Find<OptionalEase>()) return;
    std::vector<Engine::EEase> all;
    // Relies on the eases from Linear to InOutBounce having consecutive values; one outside that
    // range could not be read by name.
    for (int e = static_cast<int>(Engine::EEase::Linear); e <= static_cast<int>(Engine::EEase::InOutBounce); ++e)
        all.push_back(static_cast<Engine::EEase>(e));
    // "Unset" and null both read as an empty optional, which is written back as null. Names must
    // match exactly, and an unknown one fails the read without touching `out`.
    ValueCodecs::AddValue<OptionalEase>(
        "ease", "an ease name, \"Unset\" or null",
        [all](const json& j, OptionalEase& out) {
            if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>() == "Unset")) {
                out.reset();
                return true;
            }
            if (!j.is_string()) return false;
            for (Engine::EEase e : all) {
                if (Engine::Ease::Name(e) == j.get_ref<const std::string&>()) {
                    out = e;
                    return true;
                }
            }
            return false;
        },
        [](const OptionalEase& e) -> json { return e ? json(std::string(Engine::Ease::Name(*e))) : json(nullptr); });
}

}  // namespace

void RegisterTemplateFileSupport() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::RegisterUISceneFiles();
    ResourceIfMissing<Engine::Sprite>();
    ResourceIfMissing<Engine::Material>();
    AddOptionalEase();
}

}  // namespace Tovix::Module::ScreenEffect
