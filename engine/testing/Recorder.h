#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Engine::Testing {

// The handler calls of every Recorder, as "label.Handler", in the order they ran.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A behaviour that writes each handler call to the journal. `label` defaults to the object name.
class Recorder : public Behaviour {
public:
    std::string label;
    bool recordUpdates = true;
    int updates = 0;

    std::string Label() const { return label.empty() ? name() : label; }
    void Note(const char* what) const { Journal().push_back(Label() + "." + what); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (recordUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (recordUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
};

}  // namespace Engine::Testing
