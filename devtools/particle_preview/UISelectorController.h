#pragma once

#include <array>
#include <memory>
#include <string>

#include "devtools/particle_preview/ParticlePrefabs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class Text;
class TypeRegistry;
}  // namespace Engine

// The particle preview's selector: a list of the presets' kinds and, once a kind is chosen, a
// list of its presets; choosing one shows it on the play panel and its notes in the info panel.
// The link button opens the designers' guide to the settings.
class UISelectorController : public Engine::Behaviour {
public:
    static constexpr const char* PLACEHOLDER = "--종류 선택--";
    // The kind list's entries: no kind, then mini, full, water effects and study (the ETC list).
    static const std::array<const char*, 5> arrStrParent;

    Engine::Ref<Engine::Button> btnLink;
    Engine::Ref<Engine::Text> txtInfo;
    Engine::Ref<Engine::Dropdown> dropdownParent;
    Engine::Ref<Engine::Dropdown> dropdownChild;
    Engine::Ref<Engine::GameObject> objPrefabs;
    Engine::Ref<Engine::GameObject> objUISelector;
    // The designers' shared guide document; only web addresses are opened.
    std::string guideUrl;

    void Awake() override;
    void Start() override;
    void SetMainDropDown();
    void SetListeners();
    void SetSubDropDown(int index);
    // The chosen preset, with its notes in the info panel; none for the placeholder.
    std::shared_ptr<Engine::Prefab> GetParticleObject();
    void OpenGuide();

    int indexParent() const { return _indexParent; }
    int indexChild() const { return _indexChild; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void SetInfo(const std::string& text);

    ParticlePrefabs::Templates _miniParticles;
    ParticlePrefabs::Templates _fullParticles;
    ParticlePrefabs::Templates _waterParticles;
    ParticlePrefabs::Templates _etcParticles;
    int _indexParent = 0;
    int _indexChild = 0;
};
