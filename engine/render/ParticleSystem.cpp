/*
 * Runs particle systems from emission to drawing. SimulateAll steps every listed system on an
 * active object: Simulate first moves and retires the existing particles, then walks the emission
 * clock through the elapsed time, and last applies the stop action. Particles are kept in world or
 * emitter space according to the simulation space, and bounds and drawing convert the local ones
 * with the same EmitterMatrix. Emission ending and the system finishing are separate: a
 * non-looping system goes on playing until its last particle has died.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/DrawListWriter.h"

namespace Engine {

namespace {

// Pulls along world -y, multiplied by the system's gravity modifier.
constexpr float GRAVITY = 9.81f;
// Cycle times are divided by the duration, and a looping cycle of zero length would never use up
// its step in Simulate, so shorter durations are raised to this.
constexpr float MIN_DURATION = 0.05f;

std::vector<ParticleSystem*>& Systems() {
    // Never freed, so systems destroyed during program exit can still take themselves off the
    // list.
    static auto* systems = new std::vector<ParticleSystem*>();
    return *systems;
}

// The systems of the object and everything active below it (itself first).
template <class F>
void ForEachInTree(ParticleSystem* self, bool withChildren, F&& fn) {
    if (!withChildren || !self->gameObject()) {
        fn(self);
        return;
    }
    for (ParticleSystem* ps : self->gameObject()->GetComponentsInChildren<ParticleSystem>()) fn(ps);
    // An inactive object reaches only itself through the search above.
    if (!self->gameObject()->activeInHierarchy()) fn(self);
}

// Each system is asked about itself only, because the recursion here does the descending. Inactive
// objects are searched as well.
bool AnyAliveBelow(const GameObject* go) {
    for (int i = 0; i < go->componentCount(); ++i)
        if (auto* ps = dynamic_cast<const ParticleSystem*>(go->GetComponentAt(i)))
            if (!ps->IsDestroyed() && ps->IsAlive(false)) return true;
    for (const Transform* child : go->transform()->children())
        if (AnyAliveBelow(child->gameObject())) return true;
    return false;
}

// A point and a direction on the emitter's shape, before the shape's own placement.
void SampleShape(const ParticleSystem::ShapeModule& s, Vector3& position, Vector3& direction) {
    switch (s.shapeType) {
        case EParticleShapeType::Circle: {
            const float angle = Random::Range(0.0f, s.arc) * Mathf::Deg2Rad;
            const float inner = 1.0f - Mathf::Clamp01(s.radiusThickness);
            // The square root spreads points evenly over the area: with a full thickness of 1, a
            // draw of 0.25 gives half the radius, and that inner disc is a quarter of the whole. A
            // thickness of 0 leaves only the rim.
            const float r = s.radius * std::sqrt(Random::Range(inner * inner, 1.0f));
            direction = Vector3(std::cos(angle), std::sin(angle), 0.0f);
            position = direction * r;
            break;
        }
        case EParticleShapeType::Cone: {
            const float phi = Random::Range(0.0f, s.arc) * Mathf::Deg2Rad;
            const float inner = 1.0f - Mathf::Clamp01(s.radiusThickness);
            // One draw sets both the distance from the axis and the lean, so particles at the
            // centre fly straight and those at the rim lean by the full angle. With an angle of
            // 30, a value of 0.5 starts halfway out and leans 15 degrees.
            const float rn = std::sqrt(Random::Range(inner * inner, 1.0f));
            const float tilt = Mathf::Clamp(s.angle, 0.0f, 90.0f) * Mathf::Deg2Rad * rn;
            position = Vector3(std::cos(phi), std::sin(phi), 0.0f) * (s.radius * rn);
            direction = Vector3(std::cos(phi) * std::sin(tilt), std::sin(phi) * std::sin(tilt), std::cos(tilt));
            break;
        }
        case EParticleShapeType::Edge:
            position = Vector3(Random::Range(-s.radius, s.radius), 0.0f, 0.0f);
            direction = Vector3(0.0f, 1.0f, 0.0f);
            break;
        case EParticleShapeType::Box:
            // A unit cube around the origin; the shape's scale below gives it its size.
            position = Vector3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f));
            direction = Vector3(0.0f, 0.0f, 1.0f);
            break;
    }
    // Scale, then rotation, then offset: in another order the offset would be turned or stretched
    // too. The direction is brought back to unit length, so the shape's scale can bend it without
    // changing the start speed.
    position = Vector3::Scale(position, s.scale);
    const Quaternion rot = Quaternion::Euler(s.rotation);
    position = s.position + rot * position;
    direction = (rot * Vector3::Scale(direction, s.scale)).normalized();
}

Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

}  // namespace

ParticleSystem::ParticleSystem() { Systems().push_back(this); }

ParticleSystem::~ParticleSystem() { std::erase(Systems(), this); }

void ParticleSystem::SimulateAll() {
    auto& list = Systems();
    // By index: a handler run by a stop action may add systems.
    for (size_t i = 0; i < list.size(); ++i) {
        ParticleSystem* ps = list[i];
        if (ps->IsDestroyed() || !ps->gameObject() || !ps->gameObject()->activeInHierarchy()) continue;
        // Systems on unscaled time keep their pace when the game is slowed down.
        ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Restart();
}

// Nothing survives being switched off; a system that plays on awake begins a new cycle when
// enabled again.
void ParticleSystem::OnDisable() {
    _particles.clear();
    _playing = false;
    _cycleDone = false;
}

// Begins a new cycle but leaves living particles alone, so they fade out beside the new ones. The
// start delay is drawn afresh each time.
void ParticleSystem::Restart() {
    _playing = true;
    _cycleDone = false;
    _time = 0.0f;
    _emitDebt = 0.0f;
    _delay = std::max(0.0f, main.startDelay.Evaluate(0.0f, Random::value()));
    _burstsFired.assign(emission.bursts.size(), 0);
    // Room for the full limit is taken now, so emitting during play does not have to grow the
    // storage.
    _particles.reserve(static_cast<size_t>(std::max(main.maxParticles, 0)));
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(this, withChildren, [](ParticleSystem* ps) {
        // A playing system is left alone, so repeated calls do not rewind it. That includes one
        // whose cycle is over but whose last particles are still living.
        if (!ps->_playing) ps->Restart();
    });
}

void ParticleSystem::Stop(bool withChildren, EParticleStopBehavior behavior) {
    ForEachInTree(this, withChildren, [behavior](ParticleSystem* ps) {
        // Without clearing, the particles live out their time, since Simulate goes on for as long
        // as there are any.
        ps->_playing = false;
        ps->_cycleDone = false;
        if (behavior == EParticleStopBehavior::StopEmittingAndClear) ps->_particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(this, withChildren, [](ParticleSystem* ps) { ps->_particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (SelfAlive()) return true;
    if (!withChildren || !gameObject()) return false;
    for (const Transform* child : gameObject()->transform()->children())
        if (AnyAliveBelow(child->gameObject())) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// The scaling mode decides which scale reaches the particles: Hierarchy takes that of all parents,
// Local only the object's own, and Shape none, because EmitOne has already applied it to the start
// position.
Matrix4x4 ParticleSystem::EmitterMatrix() const {
    const Transform* t = transform();
    switch (main.scalingMode) {
        case EParticleScalingMode::Hierarchy:
            return t->localToWorldMatrix();
        case EParticleScalingMode::Local:
            return Matrix4x4::TRS(t->position(), t->rotation(), t->localScale());
        case EParticleScalingMode::Shape:
            return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
    }
    return t->localToWorldMatrix();
}

// Follows the same modes as EmitterMatrix, so that particle size and placement scale together.
// Absolute values keep a mirrored object from turning its quads inside out.
Vector2 ParticleSystem::DrawScale() const {
    const Transform* t = transform();
    switch (main.scalingMode) {
        case EParticleScalingMode::Hierarchy: {
            const Vector3 s = Abs(t->lossyScale());
            return Vector2(s.x, s.y);
        }
        case EParticleScalingMode::Local: {
            const Vector3 s = Abs(t->localScale());
            return Vector2(s.x, s.y);
        }
        case EParticleScalingMode::Shape:
            return Vector2::one;
    }
    return Vector2::one;
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not postponed: EmitOverInterval has already taken them
    // off its debt.
    if (static_cast<int>(_particles.size()) >= main.maxParticles || !gameObject()) return;
    const float duration = std::max(main.duration, MIN_DURATION);
    // Start settings are read at the current point of the cycle, as a share from 0 to 1.
    const float t = Mathf::Clamp01(_time / duration);
    Particle p;
    // Kept for life, so each over-lifetime setting stays on the same pick from step to step. The
    // start settings below draw their own numbers and so vary independently.
    p.random = Random::value();
    p.lifetime = main.startLifetime.Evaluate(t, Random::value());
    // Age is later divided by lifetime, so a particle without one is never stored.
    if (p.lifetime <= 0.0f) return;
    const float speed = main.startSpeed.Evaluate(t, Random::value());
    p.size = main.startSize.Evaluate(t, Random::value());
    p.rotation = main.startRotation.Evaluate(t, Random::value());
    p.color = main.startColor.Evaluate(t, Random::value());
    Vector3 position, direction(0.0f, 0.0f, 1.0f);
    if (shape.enabled) SampleShape(shape, position, direction);
    // In shape mode the transform's scale stretches where particles start, nothing else.
    if (main.scalingMode == EParticleScalingMode::Shape) position = Vector3::Scale(position, transform()->lossyScale());
    p.velocity = direction * speed;
    // World particles are placed once and do not follow the emitter afterwards. Local ones keep
    // emitter coordinates and move with it, because the matrix is applied when they are drawn.
    if (main.simulationSpace == EParticleSimulationSpace::World) {
        const Matrix4x4 m = EmitterMatrix();
        p.position = m.MultiplyPoint3x4(position);
        p.velocity = m.MultiplyVector(p.velocity);
    } else {
        p.position = position;
    }
    _particles.push_back(p);
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    if (!emission.enabled) return;
    const float duration = std::max(main.duration, MIN_DURATION);
    // The fraction is carried over, or low rates would never emit: 10 per second at 0.016 s adds
    // 0.16 a step, and the seventh step reaches 1.12, emits one and keeps 0.12.
    _emitDebt += std::max(0.0f, emission.rateOverTime.Evaluate(from / duration, Random::value())) * (to - from);
    const int n = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(n);
    Emit(n);
    // The burst list can be edited while playing; existing counts stay and new entries start at
    // zero.
    if (_burstsFired.size() != emission.bursts.size()) _burstsFired.resize(emission.bursts.size(), 0);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        // A burst without a cycle limit ends only when its next time passes the interval, so
        // repeats have to move forward.
        const float interval = std::max(b.repeatInterval, 0.0001f);
        for (;;) {
            const int fired = _burstsFired[i];
            if (b.cycleCount > 0 && fired >= b.cycleCount) break;
            const float at = b.time + static_cast<float>(fired) * interval;
            // The end is exclusive, and a burst due exactly there waits for the next interval.
            // With time 0.5, repeat 0.2 and three cycles, bursts fall at 0.5, 0.7 and 0.9; the
            // interval from 0.45 to 0.75 fires the first two.
            if (at >= to || at >= duration) break;
            // Counted before the roll, so a burst that loses its chance is skipped and not tried
            // again.
            ++_burstsFired[i];
            if (Random::value() <= b.probability)
                Emit(static_cast<int>(std::lround(b.count.Evaluate(at / duration, Random::value()))));
        }
    }
}

void ParticleSystem::UpdateParticles(float dt) {
    if (_particles.empty()) return;
    const Quaternion rot = transform()->rotation();
    const Quaternion inv = Quaternion::Inverse(rot);
    const bool worldSim = main.simulationSpace == EParticleSimulationSpace::World;
    // Into the simulation space: world-space settings of a local system turn with the emitter.
    auto toSim = [&](const Vector3& v, EParticleSimulationSpace from) {
        if (from == main.simulationSpace) return v;
        return worldSim ? rot * v : inv * v;
    };
    // The same for all particles, so it is converted once per step.
    const Vector3 gravity =
        toSim(Vector3(0.0f, -GRAVITY * main.gravityModifier, 0.0f), EParticleSimulationSpace::World);
    // Survivors are moved down over the expired ones in the same array, which keeps their order.
    // The write position never passes the read position, so no unread particle is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Expired particles are gone by here, so this share of life stays below 1.
        const float nt = p.age / p.lifetime;
        if (forceOverLifetime.enabled) {
            const Vector3 f(forceOverLifetime.x.Evaluate(nt, p.random), forceOverLifetime.y.Evaluate(nt, p.random),
                            forceOverLifetime.z.Evaluate(nt, p.random));
            p.velocity += toSim(f, forceOverLifetime.space) * dt;
        }
        p.velocity += gravity * dt;
        // Forces and gravity build up in the stored velocity. The velocity setting and its speed
        // modifier act on this copy, so they shape the current step only and do not pile up.
        Vector3 v = p.velocity;
        if (velocityOverLifetime.enabled) {
            const Vector3 extra(velocityOverLifetime.x.Evaluate(nt, p.random),
                                velocityOverLifetime.y.Evaluate(nt, p.random),
                                velocityOverLifetime.z.Evaluate(nt, p.random));
            v = (v + toSim(extra, velocityOverLifetime.space)) *
                velocityOverLifetime.speedModifier.Evaluate(nt, p.random);
        }
        p.position += v * dt;
        if (rotationOverLifetime.enabled) p.rotation += rotationOverLifetime.z.Evaluate(nt, p.random) * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!_playing && _particles.empty()) return;
    // Taken before anything changes, so the stop action runs on the step that finishes the system
    // and not on later idle ones.
    const bool wasAlive = SelfAlive();
    const float dt = deltaTime * main.simulationSpeed;
    // Runs before emission, so new particles are first seen where they started and begin to age on
    // the next step.
    UpdateParticles(dt);
    if (_playing && !_cycleDone) {
        float step = dt;
        if (_delay > 0.0f) {
            // The delay uses up only its part of the step: with 0.02 s left and a step of 0.05 s,
            // the remaining 0.03 s emits.
            const float used = std::min(step, _delay);
            _delay -= used;
            step -= used;
        }
        const float duration = std::max(main.duration, MIN_DURATION);
        while (step > 0.0f && !_cycleDone) {
            // A chunk never crosses the end of the cycle. With a duration of 1, a time of 0.9 and
            // a step of 0.25, it emits for 0.1, starts over and emits for 0.15, so a long frame
            // loses no bursts.
            const float chunk = std::min(step, duration - _time);
            EmitOverInterval(_time, _time + chunk);
            _time += chunk;
            step -= chunk;
            if (_time >= duration) {
                // The loop flag is read as the cycle ends, so switching it off lets this cycle finish.
                if (main.loop) {
                    _time = 0.0f;
                    // Zeroed counts let the bursts fire again in the new cycle.
                    std::fill(_burstsFired.begin(), _burstsFired.end(), 0);
                } else {
                    _time = duration;
                    _cycleDone = true;
                }
            }
        }
    }
    // The system counts as playing until the last particle is gone, even though emission ended
    // with the cycle.
    if (_playing && _cycleDone && _particles.empty()) {
        _playing = false;
        _cycleDone = false;
    }
    // Comes last because switching the object off can reach OnDisable, which clears the state used
    // above.
    if (wasAlive && !SelfAlive() && gameObject()) {
        if (main.stopAction == EParticleStopAction::Disable) {
            gameObject()->SetActive(false);
        } else if (main.stopAction == EParticleStopAction::Destroy) {
            Engine::Destroy(gameObject());
        }
    }
}

Bounds ParticleSystem::bounds() const {
    if (_particles.empty()) return Bounds();
    const bool worldSim = main.simulationSpace == EParticleSimulationSpace::World;
    const Matrix4x4 m = EmitterMatrix();
    auto world = [&](const Vector3& p) { return worldSim ? p : m.MultiplyPoint3x4(p); };
    // Grown from the first particle's centre, so the world origin is not drawn into the box.
    Bounds b(world(_particles[0].position), Vector3::zero);
    for (const Particle& p : _particles) b.Encapsulate(world(p.position));
    return b;
}

void ParticleSystem::Emit(DrawListWriter& out) const {
    if (_particles.empty()) return;
    const Material* mat = sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
    const Texture* texture = mat ? mat->mainTexture().get() : nullptr;
    const bool worldSim = main.simulationSpace == EParticleSimulationSpace::World;
    const Matrix4x4 m = EmitterMatrix();
    const Vector2 scale = DrawScale();
    // Four corners and six indices per particle is the upper limit; the invisible ones skipped
    // below use none.
    out.Reserve(static_cast<std::uint32_t>(_particles.size() * 4), static_cast<std::uint32_t>(_particles.size() * 6));
    out.BeginItem(EDrawItemKind::Particles, texture, mat);
    for (const Particle& p : _particles) {
        const float nt = p.age / p.lifetime;
        float size = p.size;
        if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.Evaluate(nt, p.random);
        Color c = p.color;
        if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(nt, p.random);
        if (size <= 0.0f || c.a <= 0.0f) continue;
        const Vector3 centre = worldSim ? p.position : m.MultiplyPoint3x4(p.position);
        // Half sizes, because the corners are measured from the centre.
        const float hx = size * scale.x * 0.5f, hy = size * scale.y * 0.5f;
        const float rad = p.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Turns the corner about z after scaling: at 90 degrees (hx, hy) becomes (-hy, hx). The
        // offset has no z, so quads stay in the xy plane however the emitter is turned.
        auto corner = [&](float x, float y) { return centre + Vector3(x * cs - y * sn, x * sn + y * cs, 0.0f); };
        out.AddQuad(corner(-hx, -hy), corner(hx, -hy), corner(hx, hy), corner(-hx, hy), Vector2::zero, Vector2::one, c);
    }
}

}  // namespace Engine
