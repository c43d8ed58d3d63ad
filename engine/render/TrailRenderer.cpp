/*
 * Trails register themselves in a shared list, and SimulateAll walks it to age each trail's points
 * and lay new ones. Points are stored oldest first. Emit reads them backwards into scratch arrays
 * of positions and age fractions and hands those to EmitStrip.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Strip.h"

namespace Engine {

namespace {
// Not deleted, so a trail destroyed during program exit can still unregister.
std::vector<TrailRenderer*>& Trails() {
    static auto* trails = new std::vector<TrailRenderer*>();
    return *trails;
}
}  // namespace

TrailRenderer::TrailRenderer() { Trails().push_back(this); }

TrailRenderer::~TrailRenderer() { std::erase(Trails(), this); }

void TrailRenderer::SimulateAll() {
    const double now = Time::timeAsDouble();
    // Nothing called in this loop may create or destroy a trail, since both change the vector
    // being walked.
    for (TrailRenderer* t : Trails())
        if (!t->IsDestroyed() && t->gameObject()) t->Simulate(now);
}

// Resetting _hasLaid makes the next simulated step lay a point at once, however little the object
// has moved.
void TrailRenderer::Clear() {
    _points.clear();
    _hasLaid = false;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return _points[static_cast<size_t>(index)].position;
}

void TrailRenderer::Simulate(double now) {
    if (time <= 0.0f) {
        Clear();
        return;
    }
    // Oldest first: drop the expired front.
    size_t expired = 0;
    while (expired < _points.size() && now - _points[expired].born > time) ++expired;
    // Ageing comes before the emitting check, so a trail that stopped emitting or was disabled
    // still runs out.
    if (expired) _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(expired));
    if (!emitting || !isActiveAndEnabled()) return;
    const Vector3 p = transform()->position();
    // Measured from the last point laid, even when it has expired: an object at rest lays nothing.
    if (!_hasLaid || Vector3::Distance(_lastLaid, p) >= minVertexDistance) {
        _points.push_back({p, now});
        _lastLaid = p;
        _hasLaid = true;
    }
}

Bounds TrailRenderer::bounds() const {
    if (_points.empty()) return Bounds();
    Bounds b(_points[0].position, Vector3::zero);
    for (const Point& p : _points) b.Encapsulate(p.position);
    // The wider end is used for the whole box, and only x and y grow, as the band is widened in
    // that plane.
    const float w = std::max(startWidth, endWidth) * widthMultiplier;
    b.Expand(Vector3(w, w, 0));
    return b;
}

void TrailRenderer::Emit(DrawListWriter& out) const {
    // Time is tested again because it may have been changed since the last Simulate, with the
    // points still there.
    if (time <= 0.0f || _points.empty()) return;
    const double now = Time::timeAsDouble();
    // Newest first, so the start values sit at the object; the head follows the object itself.
    _scratchPositions.clear();
    _scratchFractions.clear();
    const Vector3 head = transform()->position();
    // The head is skipped when it coincides with the newest point, which would otherwise give a
    // first segment of no length.
    if (emitting && Vector3::Distance(head, _points.back().position) > 0.0f) {
        _scratchPositions.push_back(head);
        _scratchFractions.push_back(0.0f);
    }
    for (size_t i = _points.size(); i-- > 0;) {
        _scratchPositions.push_back(_points[i].position);
        // With a time of 0.5, a point 0.25 s old gets 0.5. The clamp covers points that outlived a
        // shortened time and are not dropped yet.
        _scratchFractions.push_back(std::clamp(static_cast<float>((now - _points[i].born) / time), 0.0f, 1.0f));
    }
    StripStyle style;
    style.kind = EDrawItemKind::Trail;
    style.material = sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
    style.texture = style.material ? style.material->mainTexture().get() : nullptr;
    style.startWidth = startWidth * widthMultiplier;
    style.endWidth = endWidth * widthMultiplier;
    style.startColor = startColor;
    style.endColor = endColor;
    EmitStrip(out, style, _scratchPositions, _scratchFractions);
}

}  // namespace Engine
