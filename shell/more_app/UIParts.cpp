/*
 * Builds banners and rows for the apps pages out of a template. BuildItem copies the template,
 * then finds the copy's caption, picture and button through the three Part functions, so a
 * template needs no script that names its parts. A part that isn't found is skipped. The picture
 * arrives through a callback, so the item is returned without waiting for it.
 */
#include "shell/more_app/UIParts.h"

#include <memory>
#include <utility>

#include "engine/assets/Instantiate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/utilities/WebTextureCache.h"

namespace MoreApp {

// The true argument includes inactive children, so parts of a hidden template are found too.
Engine::Button* PartButton(Engine::GameObject* item) { return item->GetComponentInChildren<Engine::Button>(true); }

// The search also returns an image on the item itself, hence the comparison. That image is used
// only when no child has one.
Engine::Image* PartImage(Engine::GameObject* item) {
    for (Engine::Image* image : item->GetComponentsInChildren<Engine::Image>(true))
        if (image->gameObject() != item) return image;
    return item->GetComponent<Engine::Image>();
}

Engine::Text* PartText(Engine::GameObject* item) { return item->GetComponentInChildren<Engine::Text>(true); }

Engine::RectTransform* BuildItem(Engine::GameObject* prefab, Engine::Transform* parent, const std::string& name,
                                 const std::string& caption, const std::string& imgUrl, Engine::Behaviour* owner,
                                 Engine::Action<> onClick) {
    Engine::GameObject* item = Engine::Instantiate(prefab, parent);
    item->SetName(name);
    // A copy of a switched-off template starts switched off as well.
    item->SetActive(true);
    if (Engine::Text* text = PartText(item)) text->text = caption;
    if (Engine::Image* image = PartImage(item)) {
        // A Ref and not the plain pointer, so the callback can tell whether the image still
        // exists. A null sprite leaves the template's own picture in place.
        Engine::Ref<Engine::Image> picture(image);
        WebTextureCache::Instance()->GetSprite(imgUrl, Engine::Action<std::shared_ptr<Engine::Sprite>>(
                                                           owner, [picture](std::shared_ptr<Engine::Sprite> sprite) {
                                                               // The copy may be gone by now (the page was closed).
                                                               if (sprite && picture)
                                                                   picture->sprite = std::move(sprite);
                                                           }));
    }
    if (Engine::Button* button = PartButton(item)) button->onClick.AddListener(std::move(onClick));
    // Null when the template's transform is not a RectTransform.
    return dynamic_cast<Engine::RectTransform*>(item->transform());
}

}  // namespace MoreApp
