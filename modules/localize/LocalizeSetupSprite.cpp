/*
 * On waking, fetches the named picture from the manager and gives it to the sprite renderer, the
 * UI image, or both.
 */
#include "modules/localize/LocalizeSetupSprite.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "modules/localize/LocalizeResourceManager.h"

namespace Tovix::Module::Localize {

void LocalizeSetupSprite::Awake() {
    LocalizeResourceManager* localize = LocalizeResourceManager::Instance();
    if (auto* renderer = GetComponent<Engine::SpriteRenderer>()) renderer->sprite = localize->GetSpriteByName(imgName);
    if (auto* image = GetComponent<Engine::Image>()) {
        image->sprite = localize->GetSpriteByName(imgName);
        // Must follow the assignment, since the size is taken from the new sprite.
        image->SetNativeSize();
    }
}

}  // namespace Tovix::Module::Localize
