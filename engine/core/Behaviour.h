#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

// A component with an enabled flag and the engine's handlers. Handlers are plain virtual
// functions: an override replaces the base one, which runs only when called explicitly.
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    bool IsBehaviour() const override { return true; }

    // Runs the routine at once up to its first wait. Refused on an inactive object.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& handle);
    void StopAllCoroutines();

    // Per-frame steps run by ascending execution order, then creation order.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

private:
    friend class World;
    friend struct WorldAccess;

    bool _enabled = true;
    bool _enableState = false;  // enable handler has run and no disable handler since
    bool _started = false;
    bool _startQueued = false;
    int _eligibleFrame = 0;
    int _order = 0;
};

}  // namespace Engine
