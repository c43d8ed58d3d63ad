#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace Engine {
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The developers' way into any scene: a button per scene and, for every cure scene, one per
// doctor and patient, so a cure starts with that choice without the lobby. A press puts the
// choice in Common and moves on through the scene history. A scene that is not in the game yet
// shows as a disabled button that says so, and comes alive once its scene file lands.
class TestScene : public Engine::Behaviour {
public:
    static constexpr int PATIENT_ROWS = 17;
    // The two patients of each cure scene, row r for the cure scene at `other` + r of sceneNames.
    static const std::array<std::array<const char*, 2>, PATIENT_ROWS> patiList;
    // Sorted: a doctor's index is found by binary search.
    static const std::array<const char*, 2> docList;
    static constexpr const char* NOT_BUILT = "(not built yet)";
    // Where the glyph looks of the doctors and patients are, by name.
    static constexpr const char* FIGURE_LOOKS = "DevTools/Figures/";

    // A button (an image, a text label as its first child); the list already holds one like it.
    Engine::Ref<Engine::GameObject> obj;
    Engine::Ref<Engine::Transform> buttonParent;
    // The first `other` are plain scenes; the rest are the cure scenes in the rows' order.
    std::vector<std::string> sceneNames;
    // Plain scenes appended at the end.
    std::vector<std::string> sceneNames2;
    // The three colour channels in a random order.
    std::vector<int32_t> arr{0, 1, 2};
    std::array<float, 3> color{};
    int32_t count = 0;
    int32_t other = 2;

    void Start() override;
    // A colour for one scene's group of buttons.
    Engine::Color SetColor();
    // `names` is (doctor, patient), both empty for a plain button.
    void MoveScene(const std::string& str, const std::pair<std::string, std::string>& names);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void SetButton(Engine::Transform* button, const std::string& scene, const std::string& label,
                   const std::pair<std::string, std::string>& names);
};
