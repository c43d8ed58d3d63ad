/*
 * Turns a catalogue entry into a draggable sticker and passes its touches on to whoever placed it.
 * Awake finds the parts and hooks up the touch events; Init, which relies on those parts, then
 * picks the picture, traces its outline and simplifies it. A press raises the sticker and notifies
 * the owner, and a release only notifies, so the owner decides what happens to its place and
 * drawing order. Facing is kept in the picture child's scale, apart from the size on the sticker's
 * own transform.
 */
#include "hub/sticker_book/Sticker.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/PolygonSimplifier.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "hub/sticker_book/StickerBookSounds.h"
#include "modules/input/InputManager.h"
#include "modules/input/UserInput.h"

namespace Tovix::Module::StickerBook::Scripts {

using Engine::Vector3;
using Input::InputManager;
using Input::UserInput;

namespace {

// The scene that shows each doctor sticker's own picture: bigs[1] to bigs[3].
constexpr const char* OWN_PICTURE_SCENES[] = {"StickerMap02", "StickerMap03", "StickerMap04"};
// The edges a held sticker may pass by, so it can reach the screen's rim.
constexpr float EDGE_OVERHANG = -0.2f;

}  // namespace

// References already set are kept; the lookups fill just the gaps, including a picture on an
// inactive child.
void Sticker::Awake() {
    if (!picture) picture = gameObject()->GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (!outline) outline = GetComponent<Engine::PolygonCollider2D>();
    if (!simplifier) simplifier = GetComponent<Engine::PolygonSimplifier>();
    if (!userInput) userInput = GetComponent<UserInput>();
    if (UserInput* touch = userInput.Get()) {
        // Untouchable until its owner enables it, as StickerBoard does when it loads or attaches a
        // sticker.
        touch->SetInteractable(false);
        touch->useClick = true;
        touch->useDrag = true;
        touch->onPress.AddListener(Engine::Action<UserInput*>(this, [this](UserInput*) { OnTouchPress(); }));
        touch->onRelease.AddListener(Engine::Action<UserInput*>(this, [this](UserInput*) { OnTouchRelease(); }));
    }
}

void Sticker::OnTouchPress() {
    StickerBookSounds::Play(StickerBookSounds::SELECT);
    if (UserInput* touch = userInput.Get()) touch->RefreshColliderData();
    pressed = true;
    _pressPosition = transform()->position();
    // Raised before the owner is told. Nothing lowers it on release, so the onRelease listener
    // receives the sticker still at MAX_LAYER_ORDER.
    SetLayer(MAX_LAYER_ORDER);
    onPress.Invoke(this);
}

void Sticker::OnTouchRelease() {
    pressed = false;
    onRelease.Invoke(this);
}

void Sticker::Init(const StickerResourceData::Info& info, const std::string& sceneType,
                   Engine::Action<Sticker*> onPressCallback, Engine::Action<Sticker*> onReleaseCallback,
                   Engine::BoxCollider2D* area) {
    _info = info;
    onPress = std::move(onPressCallback);
    onRelease = std::move(onReleaseCallback);
    movableArea = area;
    if (Engine::PolygonSimplifier* s = simplifier.Get()) s->tolerance = info.polygonTolerance;
    // The boundary lives on the shared InputManager, so the most recently initialised sticker's
    // area is the one in force.
    InputManager::Instance()->MovableBoundary = area;
    SetLayer(MAX_LAYER_ORDER);

    size_t big = 0;
    // Ids up to 1 have a picture per scene: in StickerMap03 the loop stops counting at i = 1,
    // giving bigs[2]. Other ids and unlisted scenes use bigs[0].
    if (info.id <= 1) {
        for (size_t i = 0; i < std::size(OWN_PICTURE_SCENES); ++i)
            if (sceneType == OWN_PICTURE_SCENES[i]) big = i + 1;
    }
    // A missing picture falls back to the first: two pictures and big 3 log an error and use
    // bigs[0]. An empty list leaves the sprite null, and is logged only if a scene picture was
    // wanted.
    if (big >= info.bigs.size()) {
        if (!info.bigs.empty() || big > 0)
            Engine::Debug::LogError(Engine::Format("{0}: no picture {1} for {2}", info.name, big, sceneType));
        big = 0;
    }
    if (Engine::SpriteRenderer* r = picture.Get()) r->sprite = big < info.bigs.size() ? info.bigs[big] : nullptr;

    if (UserInput* touch = userInput.Get()) {
        touch->customPaddingLeft = EDGE_OVERHANG;
        touch->customPaddingRight = EDGE_OVERHANG;
        touch->customPaddingTop = EDGE_OVERHANG;
        touch->RefreshColliderData();
    }
    // Order matters: the outline is traced from the sprite set above, and the simplifier then
    // works on that fresh outline with the tolerance set earlier.
    RefreshPolygon();
    if (Engine::PolygonSimplifier* s = simplifier.Get()) s->Refresh();
}

void Sticker::RefreshPolygon() {
    Engine::PolygonCollider2D* collider = outline.Get();
    if (!collider) return;
    // Shrinks the old paths to a point first, so a sticker left without a sprite does not keep the
    // previous picture's touch shape.
    for (int i = 0; i < collider->pathCount(); ++i) collider->SetPath(i, {Engine::Vector2(0, 0)});
    const Engine::SpriteRenderer* r = picture.Get();
    const Engine::Sprite* sprite = r ? r->sprite.get() : nullptr;
    if (!sprite) return;
    collider->SetPathCount(sprite->GetPhysicsShapeCount());
    for (int i = 0; i < sprite->GetPhysicsShapeCount(); ++i) collider->SetPath(i, sprite->GetPhysicsShape(i));
}

int Sticker::Layer() const {
    const Engine::SpriteRenderer* r = picture.Get();
    return r ? r->sortingOrder : 0;
}

void Sticker::SetLayer(int layer) {
    if (Engine::SpriteRenderer* r = picture.Get()) r->sortingOrder = layer;
}

bool Sticker::IsMirrored() const {
    const Engine::SpriteRenderer* r = picture.Get();
    if (!r) return false;
    // The two ways of mirroring cancel out: a scale of -1 with flipX set counts as not mirrored.
    return (r->transform()->localScale().x < 0) != r->flipX;
}

void Sticker::SetMirrored(bool mirrored) {
    Engine::SpriteRenderer* r = picture.Get();
    if (!r) return;
    // Clearing the flip leaves the scale's sign alone to carry the facing; fabs keeps the width,
    // so -0.8 becomes 0.8 when unmirrored.
    r->flipX = false;
    Vector3 s = r->transform()->localScale();
    s.x = mirrored ? -std::fabs(s.x) : std::fabs(s.x);
    r->transform()->SetLocalScale(s);
}

// Compares the end points, not the path: a sticker dragged far and brought back within limit still
// counts as in place.
bool Sticker::ReleasedInPlace(float limit) const {
    return Vector3::Distance(transform()->position(), _pressPosition) <= limit;
}

void Sticker::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Sticker>("Sticker")
        .Base<Engine::Behaviour>()
        .Field("picture", &Sticker::picture)
        .Field("userInput", &Sticker::userInput)
        .Field("outline", &Sticker::outline)
        .Field("simplifier", &Sticker::simplifier);
}

}  // namespace Tovix::Module::StickerBook::Scripts
