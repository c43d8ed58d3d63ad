/*
 * Builds a fixed test picture out of sprites, a mask and a UI button, for checks that compare
 * single pixels and click the button. Register ties the scene's name to Build, which creates
 * everything in the active scene and returns the button. The camera's size makes one world unit
 * 100 pixels at 720 high, so positions here and the pixel points in the header describe the same
 * places and must change together.
 */
#include "engine/platform/sdl/DrawCheckScene.h"

#include "engine/core/Action.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

namespace {

// Fills every pixel with one colour; Apply has to follow SetPixels32 for the pixels to reach the
// drawn texture.
std::shared_ptr<Sprite> Solid(int w, int h, const Color& color) {
    auto texture = Texture2D::Create(w, h, ETextureFormat::RGBA32, false);
    texture->name = "solid";
    texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(w * h), Color32(color)));
    texture->Apply();
    return Sprite::Create(texture);
}

SpriteRenderer* AddSprite(const char* name, std::shared_ptr<Sprite> sprite, const Vector3& position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    return sr;
}

// Only for objects made with CreateUIObject: the cast is unchecked and relies on the transform
// being a RectTransform.
RectTransform* Place(GameObject* go, const Vector2& position, const Vector2& size) {
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

}  // namespace

Button* DrawCheckScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = Camera::MAIN_CAMERA_TAG;
    cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
    auto* camera = cameraObject->AddComponent<Camera>();
    // Half the view's height in units: 7.2 units over 720 pixels. The red box at (-4, 2) is thus
    // centred at 640 - 400 = 240 and 360 - 200 = 160 from the top left.
    camera->orthographicSize = 3.6f;
    camera->backgroundColor = BACKGROUND;

    SpritePlaceholder box;
    box.color = RED;
    box.size = Vector2(200, 100);
    box.label = "red box";
    AddSprite("Red Box", Sprite::CreatePlaceholder(box), Vector3(-4.0f, 2.0f, 0));

    SpriteRenderer* masked = AddSprite("Masked", Solid(300, 200, GREEN), Vector3(3.0f, 1.5f, 0));
    // The mask below shares this centre, so its disc of radius 100 cuts the 300 x 200 picture. The
    // header's MASKED_CORNER lies about 166 pixels out and shows the background.
    masked->maskInteraction = EMaskInteraction::VisibleInsideMask;
    SpritePlaceholder disc;
    disc.shape = EPlaceholderShape::Ellipse;
    disc.size = Vector2(200, 200);
    GameObject* maskObject = GameObject::Create("Mask");
    maskObject->transform()->SetPosition(Vector3(3.0f, 1.5f, 0));
    maskObject->AddComponent<SpriteMask>()->sprite = Sprite::CreatePlaceholder(disc);

    SpriteRenderer* turned = AddSprite("Turned", Solid(100, 100, BLUE), Vector3(0, -1.5f, 0));
    // Turned, the square's corners reach 70.7 pixels along the axes. TURNED_OFF_CORNER, 45 right
    // and 45 up, is inside the unturned square but outside this one, so it tells whether the
    // rotation was drawn.
    turned->transform()->SetRotation(Quaternion::Euler(0, 0, 45));

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* buttonObject = CreateUIObject("Button", canvasObject->transform());
    Place(buttonObject, Vector2(0, -250), Vector2(240, 80));
    auto* image = buttonObject->AddComponent<Image>();
    image->color = YELLOW;
    auto* button = buttonObject->AddComponent<Button>();
    // Keeps the button's states from tinting the image, so its pixels stay YELLOW.
    button->transition = ETransition::None;
    button->targetGraphic = image;
    button->onClick.AddListener(Action<>::Unowned([] { Debug::Log("button clicked"); }));
    GameObject* labelObject = CreateUIObject("Label", buttonObject->transform());
    Place(labelObject, Vector2(0, 0), Vector2(220, 70));
    auto* label = labelObject->AddComponent<Text>();
    label->text = LABEL;
    label->font = "NotoSans-Bold";
    label->fontSize = 36;
    label->alignment = ETextAnchor::MiddleCenter;
    label->color = Color(0.1f, 0.1f, 0.1f, 1);
    // The label covers most of the button; without this it could take the pointer in place of the
    // button's image.
    label->raycastTarget = false;
    return button;
}

void DrawCheckScene::Register() {
    SceneManager::RegisterScene(NAME, [] { Build(); });
}

}  // namespace Engine
