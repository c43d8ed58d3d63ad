/*
 * Turns the skeletons of the active and the persistent scene into quads in a draw list. Build
 * empties the lists, then Visit walks down from each root and writes one renderer block per
 * visible skeleton, with one quad per slot. The items hold raw pointers, so the sprites behind
 * them are kept until the next Build. The resolver and the name switch are shared by all
 * instances, and a version number tells each instance when its cached placeholders are out of
 * date.
 */
#include "engine/platform/sdl/SkeletonLooks.h"

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawListWriter.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace Engine {

namespace {

// Empty until a resolver is set, so callers test it before calling; calling an empty std::function
// throws.
SkeletonLooks::PictureResolver& Resolver() {
    static SkeletonLooks::PictureResolver resolver;
    return resolver;
}

bool& NamesShown() {
    static bool shown = true;
    return shown;
}

// Changes with NamesShown, so boxes made before are made again.
int& NamesVersion() {
    static int version = 0;
    return version;
}

// A steady pastel per name, so the same body part has the same colour in every frame and run.
Color ColourOf(std::string_view name) {
    // The 32-bit FNV-1a hash, relying on unsigned wrap-around. std::hash promises no fixed value
    // between runs, so it could not keep the colours steady.
    std::uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended, so the hash is the same whether
    // char is signed or not.
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Hue in sixths of the colour wheel, from 0 to just under 6. A remainder of 90 gives 1.5, so x
    // is 0.5 and case 1 yields (0.70, 0.95, 0.45).
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    // Lifts each channel from 0..1 into 0.45..0.95, which makes the pastel.
    return Color(0.45f + 0.5f * r, 0.45f + 0.5f * g, 0.45f + 0.5f * b, 1.0f);
}

}  // namespace

void SkeletonLooks::SetPictureResolver(PictureResolver resolver) { Resolver() = std::move(resolver); }

void SkeletonLooks::ShowRegionNames(bool show) {
    NamesShown() = show;
    ++NamesVersion();
}

// Items keep the address of the returned look. That works because std::map does not move its
// entries when others are added; a vector or a flat map here would leave dangling pointers.
const SpritePlaceholder& SkeletonLooks::PlaceholderFor(std::string_view regionName) {
    auto it = _placeholders.find(regionName);
    if (it != _placeholders.end()) return it->second;
    SpritePlaceholder look;
    look.color = ColourOf(regionName);
    look.size = Vector2(128, 128);
    if (NamesShown()) look.label = std::string(regionName);
    return _placeholders.emplace(std::string(regionName), std::move(look)).first->second;
}

void SkeletonLooks::Visit(Transform* transform) {
    GameObject* go = transform->gameObject();
    // Returning here also skips the children, so an inactive object hides everything below it.
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    for (int i = 0; i < go->componentCount(); ++i) {
        auto* sk = dynamic_cast<SkeletonAnimation*>(go->GetComponentAt(i));
        // Canvas skeletons are the UI's to draw.
        if (!sk || sk->IsDestroyed() || !sk->enabled() || !sk->rendererEnabled || dynamic_cast<SkeletonGraphic*>(sk))
            continue;
        // _look is one buffer shared by the whole walk. It is used up before the recursion into
        // the children, which fill it again.
        sk->BuildLook(_look);
        if (_look.empty()) continue;
        DrawListWriter out(_list);
        const Vector3 p = transform->position();
        out.BeginRenderer(nullptr, sk->sortingOrder, p.z, go->layer, EMaskInteraction::None, 0, 0);
        const Matrix4x4& toWorld = transform->localToWorldMatrix();
        for (const SkeletonDrawItem& d : _look) {
            // The resolver runs for each slot on each Build, so a slow lookup would be paid every
            // time.
            std::shared_ptr<Sprite> picture = Resolver() ? Resolver()(d.regionName) : nullptr;
            Vector3 c[4] = {d.corners[0], d.corners[1], d.corners[2], d.corners[3]};
            // Meshes come as their skeleton-space bounds: shown as that box.
            if (d.type != EAttachmentType::Region)
                for (Vector3& v : c) v = toWorld.MultiplyPoint3x4(v);
            // A texture comes first, then the sprite's own placeholder, then a box made from the
            // region name. A sprite with neither texture nor placeholder also ends in the last
            // branch.
            if (picture && picture->texture()) {
                out.BeginItem(EDrawItemKind::Mesh, picture->texture().get(), nullptr, nullptr);
                out.AddQuad(c[0], c[1], c[2], c[3], picture->uvMin(), picture->uvMax(), d.color);
                // Moving the shared_ptr leaves the Sprite where it is, so the pointers just given
                // to the item stay valid.
                _pictures.push_back(std::move(picture));
            } else if (picture && picture->placeholder()) {
                out.BeginItem(EDrawItemKind::Mesh, nullptr, nullptr, picture->placeholder());
                out.AddQuad(c[0], c[1], c[2], c[3], Vector2(0, 0), Vector2(1, 1), d.color);
                _pictures.push_back(std::move(picture));
            } else {
                out.BeginItem(EDrawItemKind::Mesh, nullptr, nullptr, &PlaceholderFor(d.regionName));
                out.AddQuad(c[0], c[1], c[2], c[3], Vector2(0, 0), Vector2(1, 1), d.color);
            }
        }
        out.EndRenderer();
        // Only the added entries get this transform: growing from 3 to 7 items fills 4. It has to
        // happen before the children add items, or those would be credited to this object.
        _owners.resize(_list.items.size(), transform);
    }
    for (Transform* child : transform->children()) Visit(child);
}

const DrawList& SkeletonLooks::Build() {
    // Done before the walk, as clearing frees looks that items point to; the old items go just
    // below.
    if (_namesVersion != NamesVersion()) {
        _placeholders.clear();
        _namesVersion = NamesVersion();
    }
    _list.Clear();
    _owners.clear();
    _pictures.clear();
    for (const Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects()) Visit(root->transform());
    }
    return _list;
}

}  // namespace Engine
