#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/Renderer.h"

namespace Engine {

enum class EParticleSimulationSpace { Local, World };
// Which scales act on the system: the whole chain of transforms above it, its own local scale
// only, or only the emitter's shape.
enum class EParticleScalingMode { Hierarchy, Local, Shape };
// What happens to the system's object once the system has finished.
enum class EParticleStopAction { None, Disable, Destroy };
enum class EParticleShapeType { Circle, Cone, Edge, Box };
enum class EParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    MinMaxCurve count = 30.0f;
    int cycleCount = 1;  // 0: repeat for the rest of the cycle
    float repeatInterval = 0.01f;
    float probability = 1.0f;
};

// The particle model: an emitter that spawns particles over time and in bursts from a shape,
// moves, sizes and colours them over their lifetime, and draws each as a quad facing the camera
// (with the first material's texture). It plays from its start every time its object becomes
// active (when playOnAwake is set) and is cleared when the object is deactivated. Switching
// emission or looping off lets the live particles, and the cycle under way, finish.
// The renderer settings (sorting order, material) are this component's own; switching the
// component off stops and clears it as deactivating its object does.
class ParticleSystem final : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMaxCurve startDelay = 0.0f;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f;
        MinMaxCurve startRotation = 0.0f;  // degrees, counter-clockwise
        MinMaxGradient startColor = Color::white;
        float gravityModifier = 0.0f;
        EParticleSimulationSpace simulationSpace = EParticleSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        EParticleScalingMode scalingMode = EParticleScalingMode::Local;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
        EParticleStopAction stopAction = EParticleStopAction::None;

        float startLifetimeMultiplier() const { return startLifetime.multiplier(); }
        void SetStartLifetimeMultiplier(float value) { startLifetime.SetMultiplier(value); }
        float startSpeedMultiplier() const { return startSpeed.multiplier(); }
        void SetStartSpeedMultiplier(float value) { startSpeed.SetMultiplier(value); }
        float startSizeMultiplier() const { return startSize.multiplier(); }
        void SetStartSizeMultiplier(float value) { startSize.SetMultiplier(value); }
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
        int burstCount() const { return static_cast<int>(bursts.size()); }
    };
    // Circle: the x-y disc, outwards. Cone: a disc at the base, along +z spread by `angle`.
    // Edge: a segment along x, towards +y. Box: a box of `scale`, along +z.
    struct ShapeModule {
        bool enabled = true;
        EParticleShapeType shapeType = EParticleShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 0: the rim only, 1: the whole disc
        float angle = 25.0f;
        float arc = 360.0f;
        Vector3 position;
        Vector3 rotation;  // Euler degrees
        Vector3 scale{1.0f, 1.0f, 1.0f};
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x, y, z;
        EParticleSimulationSpace space = EParticleSimulationSpace::Local;
        MinMaxCurve speedModifier = 1.0f;
    };
    struct ForceOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve x, y, z;
        EParticleSimulationSpace space = EParticleSimulationSpace::Local;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve size = 1.0f;  // multiplies the start size
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color;  // multiplies the start colour
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve z = 45.0f;  // degrees per second
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        Color color = Color::white;
        float random = 0.0f;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    ForceOverLifetimeModule forceOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;

    // From the start of a cycle when stopped; nothing when already playing. `withChildren` also
    // reaches the systems on active objects below.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, EParticleStopBehavior behavior = EParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Spawns particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && !_cycleDone; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    // Playing or holding live particles (with children: any system below too).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    Renderer* renderer() { return this; }

    Bounds bounds() const override;
    void Emit(DrawListWriter& out) const override;

    void OnEnable() override;
    void OnDisable() override;

    // Engine side: advances every system of an active object (the late phase).
    static void SimulateAll();
    void Simulate(float deltaTime);

private:
    void Restart();
    void EmitOverInterval(float from, float to);
    void EmitOne();
    void UpdateParticles(float dt);
    Matrix4x4 EmitterMatrix() const;
    Vector2 DrawScale() const;
    bool SelfAlive() const { return _playing || !_particles.empty(); }

    std::vector<Particle> _particles;
    std::vector<int> _burstsFired;
    float _time = 0.0f;
    float _delay = 0.0f;
    float _emitDebt = 0.0f;
    bool _playing = false;
    bool _cycleDone = false;
};

}  // namespace Engine
