/*
 * Supplies what graphics have in common: finding their canvas, fading their tint, a rectangular
 * hit test and a plain quad as mesh. CrossFadeColor records start, target and duration and enters
 * the graphic in a shared list, which AdvanceFades steps and compacts. Two flags keep this in
 * order: _fading says that a fade is running, _listed that the list holds an entry. Stopping a
 * fade clears just the first, and the entry goes at the next AdvanceFades.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICast.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

namespace {
std::vector<Ref<Graphic>>& Fading() {
    static std::vector<Ref<Graphic>> fading;
    return fading;
}
}  // namespace

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        Canvas* found = nullptr;
        // Returning true moves on to the object's next canvas, false ends the search. A disabled
        // canvas is passed over, and the walk continues with the parent.
        ForEachOn<Canvas>(t->gameObject(), [&found](Canvas* c) {
            if (!c->isActiveAndEnabled()) return true;
            found = c;
            return false;
        });
        if (found) return found;
    }
    return nullptr;
}

void Graphic::SetCanvasRendererColor(const Color& value) {
    _rendererColor = value;
    _fading = false;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    // Channels that are not selected keep their present tint.
    Color to = _rendererColor;
    if (useRGB) {
        to.r = target.r;
        to.g = target.g;
        to.b = target.b;
    }
    if (useAlpha) to.a = target.a;
    // Handled at once, which also keeps AdvanceFades from dividing by zero.
    if (duration <= 0.0f) {
        SetCanvasRendererColor(to);
        return;
    }
    // Starting from the present tint lets a new fade take over from a running one without a jump.
    _fadeFrom = _rendererColor;
    _fadeTo = to;
    _fadeDuration = duration;
    _fadeElapsed = 0;
    _fadeRealTime = ignoreTimeScale;
    // A second entry would advance the fade twice per frame.
    if (!_listed) Fading().emplace_back(this);
    _listed = true;
    _fading = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::AdvanceFades() {
    auto& list = Fading();
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Graphic* g = list[i].Get();
        if (!g) continue;
        if (!g->_fading) {
            g->_listed = false;
            continue;
        }
        g->_fadeElapsed += g->_fadeRealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        const float t = g->_fadeElapsed / g->_fadeDuration;
        if (t >= 1.0f) {
            g->_rendererColor = g->_fadeTo;
            g->_fading = false;
            g->_listed = false;
            continue;
        }
        g->_rendererColor = Color::Lerp(g->_fadeFrom, g->_fadeTo, t);
        // Entries still running move forward over dropped ones: if the second of three has ended,
        // the third moves to index 1 and the list shrinks to 2.
        list[kept++] = list[i];
    }
    list.resize(kept);
}

void Graphic::ResetFades() { Fading().clear(); }

bool Graphic::HitTest(const Vector2& localPoint) const {
    const Rect r = rectTransform()->rect();
    // All four edges count as inside.
    return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() && localPoint.y <= r.yMax();
}

void Graphic::PopulateMesh(UIMesh& mesh, const UIMeshContext&) const {
    const Rect r = rectTransform()->rect();
    mesh.BeginPart(nullptr, nullptr);
    // Only the graphic's own colour goes into the vertices; the tint is not applied here.
    mesh.AddQuad(r.min(), r.max(), Vector2(0, 0), Vector2(1, 1), color);
}

void Graphic::RegisterType(TypeRegistry& registry) {
    registry.Register<Graphic>("Graphic")
        .Base<Behaviour>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("material", &Graphic::material);
}

}  // namespace Engine
