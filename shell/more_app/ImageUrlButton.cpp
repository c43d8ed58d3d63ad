/*
 * Sets up a button in one call: it rewires the click of the object's button, then asks the picture
 * cache for a texture and shows it as a sprite when the answer arrives. The click is wired before
 * the request, so it does not wait for the picture.
 */
#include "shell/more_app/ImageUrlButton.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/utilities/WebTextureCache.h"

namespace MoreApp {

void ImageUrlButton::Init(std::string imgUrl, Engine::Action<> onInit, Engine::Action<> onClick) {
    if (auto* button = gameObject()->GetComponent<Engine::Button>()) {
        button->onClick.RemoveAllListeners();
        // An empty onClick adds no listener, so after the removal above the button has no code
        // listener left.
        if (!onClick.IsEmpty()) button->onClick.AddListener(Engine::Action<>(this, [onClick] { onClick.Invoke(); }));
    }
    WebTextureCache::Instance()->GetTexture(std::move(imgUrl),
                                            Engine::Action<bool, std::shared_ptr<Engine::Texture2D>>(
                                                this, [this, onInit](bool, std::shared_ptr<Engine::Texture2D> texture) {
                                                    // Without a picture the placeholder look of the scene stays.
                                                    if (texture) {
                                                        // Looked up when the answer arrives, not at the
                                                        // request, because the reference may be empty by
                                                        // then.
                                                        if (Engine::Image* target = image.Get())
                                                            target->sprite = Engine::Sprite::Create(std::move(texture));
                                                    }
                                                    // Stands outside the texture check, so a caller
                                                    // waiting on onInit is also told when no picture
                                                    // came.
                                                    onInit.Invoke();
                                                }));
}

void ImageUrlButton::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ImageUrlButton>("ImageUrlButton")
        .Base<Engine::Behaviour>()
        .Field("image", &ImageUrlButton::image);
}

}  // namespace MoreApp
