/*
 * Fits a text to the device language once, on waking: first the font, then the string if a table
 * was read.
 */
#include "modules/localize/LocalizeSetupText.h"

#include "engine/ui/Text.h"
#include "modules/localize/LocalizeResourceManager.h"

namespace Tovix::Module::Localize {

void LocalizeSetupText::Awake() {
    auto* text = GetComponent<Engine::Text>();
    if (!text) return;
    LocalizeResourceManager* localize = LocalizeResourceManager::Instance();
    if (localize->GetTextFontChange()) {
        if (auto font = localize->SetTextFont(text->font)) text->font = *font;
    }
    // A key the table lacks blanks the text.
    if (localize->HasStringTable()) text->text = localize->GetStringByKey(key);
}

}  // namespace Tovix::Module::Localize
