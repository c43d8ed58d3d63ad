#include "shell/more_app/UIParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace MoreApp {

Engine::Button* PartButton(Engine::GameObject* item) { return item->GetComponentInChildren<Engine::Button>(true); }

Engine::Image* PartImage(Engine::GameObject* item) {
    for (Engine::Image* image : item->GetComponentsInChildren<Engine::Image>(true))
        if (image->gameObject() != item) return image;
    return item->GetComponent<Engine::Image>();
}

Engine::Text* PartText(Engine::GameObject* item) { return item->GetComponentInChildren<Engine::Text>(true); }

}  // namespace MoreApp
