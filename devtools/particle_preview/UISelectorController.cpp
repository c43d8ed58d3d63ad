/*
 * Drives the preview through two dependent dropdowns: the first picks a list of presets, the
 * second a preset within it, which is handed to UIParticleController::MakeParticle. Start copies
 * the four template lists, fills the first dropdown and then adds the listeners, so the initial
 * selection does not reach the handlers. The two stored indexes are the state the handlers share,
 * and index 0 is the placeholder in both dropdowns.
 */
#include "devtools/particle_preview/UISelectorController.h"

#include "devtools/particle_preview/UIParticleController.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

// The position in this array is the number that SetSubDropDown and GetParticleObject branch on, so
// a change of order here has to be made in both of them too.
const std::array<const char*, 5> UISelectorController::arrStrParent = {PLACEHOLDER, "미니 파티클", "전체 파티클",
                                                                       "물 효과 파티클", "스터디 파티클"};

namespace {

// Null is accepted, so callers can pass the result of a reference's Get without checking it.
void Show(Engine::Component* part, bool on) {
    if (part) part->gameObject()->SetActive(on);
}

}  // namespace

// Everything starts hidden: SetMainDropDown brings back the first dropdown, SetSubDropDown the
// second one and the panel.
void UISelectorController::Awake() {
    Show(dropdownParent.Get(), false);
    Show(dropdownChild.Get(), false);
    if (Engine::GameObject* panel = objUISelector.Get()) panel->SetActive(false);
}

void UISelectorController::Start() {
    // Without the object or its component the lists stay empty, and the second dropdown then
    // offers just the placeholder.
    if (const auto* prefabs = objPrefabs ? objPrefabs->GetComponent<ParticlePrefabs>() : nullptr) {
        using Kind = Constants::EPrefabsParticle;
        // The result is dereferenced directly, so GetParticlePrefabs has to return a list for each
        // of these four kinds.
        _miniParticles = *prefabs->GetParticlePrefabs(Kind::Mini);
        _fullParticles = *prefabs->GetParticlePrefabs(Kind::Full);
        _waterParticles = *prefabs->GetParticlePrefabs(Kind::Water);
        _etcParticles = *prefabs->GetParticlePrefabs(Kind::ETC);
    }
    SetMainDropDown();
    SetListeners();
}

void UISelectorController::SetMainDropDown() {
    Engine::Dropdown* kinds = dropdownParent.Get();
    if (!kinds) return;
    Show(kinds, true);
    kinds->ClearOptions();
    kinds->AddOptions(std::vector<std::string>(arrStrParent.begin(), arrStrParent.end()));
    kinds->SetValue(0);
}

void UISelectorController::SetListeners() {
    if (auto* kinds = dropdownParent.Get())
        kinds->onValueChanged.AddListener(Engine::Action<int>(this, [this](int index) {
            // Stored before the second dropdown is rebuilt, because resetting that one can run its
            // own listener, which reads _indexParent.
            _indexParent = index;
            SetSubDropDown(index);
        }));
    if (auto* presets = dropdownChild.Get())
        presets->onValueChanged.AddListener(Engine::Action<int>(this, [this](int index) {
            _indexChild = index;
            auto* panel = objUISelector ? objUISelector->GetComponent<UIParticleController>() : nullptr;
            // Called even when there is no panel, since it also updates the notes.
            const std::shared_ptr<Engine::Prefab> preset = GetParticleObject();
            if (panel) panel->MakeParticle(preset);
        }));
    if (auto* link = btnLink.Get()) link->onClick.AddListener(Engine::Action<>(this, [this] { OpenGuide(); }));
}

void UISelectorController::SetSubDropDown(int index) {
    Engine::Dropdown* presets = dropdownChild.Get();
    if (!presets) return;
    Show(presets, index != 0);
    presets->ClearOptions();
    // Index 0 or an unknown index gives no list, and so no names.
    const ParticlePrefabs::Templates* kind = index == 1   ? &_miniParticles
                                             : index == 2 ? &_fullParticles
                                             : index == 3 ? &_waterParticles
                                             : index == 4 ? &_etcParticles
                                                          : nullptr;
    // An empty template slot still gets a blank entry. Skipping it would shift the later names
    // away from their templates.
    std::vector<std::string> names;
    if (kind)
        for (const auto& preset : *kind) names.push_back(preset ? preset->name() : "");
    presets->AddOptions(names);
    if (Engine::GameObject* panel = objUISelector.Get()) panel->SetActive(index != 0);
    // The placeholder goes in front and moves each preset up by one: three presets give four
    // options, and option 3 is the preset at position 2.
    presets->options.insert(presets->options.begin(), Engine::DropdownOption{PLACEHOLDER, nullptr});
    presets->SetValue(0);
    // The options were edited directly above, so the visible label is refreshed explicitly.
    presets->RefreshShownValue();
}

std::shared_ptr<Engine::Prefab> UISelectorController::GetParticleObject() {
    // Tested before the subtraction below, where 0 - 1 would turn into a huge unsigned position.
    if (_indexChild == 0) {
        SetInfo("");
        return nullptr;
    }
    const size_t p = static_cast<size_t>(_indexChild - 1);
    // A position past the end of the list gives null instead of reading outside it.
    auto pick = [p](const ParticlePrefabs::Templates& list) { return p < list.size() ? list[p] : nullptr; };
    switch (_indexParent) {
        case 1:
            // Notes and presets are separate lists with their own lengths, so each gets its own
            // bounds check; a preset without a note is still returned, with empty text.
            SetInfo(p < Constants::MINI_INFO.size() ? Constants::MINI_INFO[p] : "");
            return pick(_miniParticles);
        case 2:
            SetInfo(p < Constants::FULL_IFNO.size() ? Constants::FULL_IFNO[p] : "");
            return pick(_fullParticles);
        case 3:
            // No notes are looked up for this kind, so the text left by an earlier choice is
            // cleared.
            SetInfo("");
            return pick(_waterParticles);
        case 4:
            SetInfo("");
            return pick(_etcParticles);
        default:
            SetInfo("");
            return nullptr;
    }
}

void UISelectorController::OpenGuide() { Engine::Device::OpenURL(guideUrl); }

void UISelectorController::SetInfo(const std::string& text) {
    if (Engine::Text* info = txtInfo.Get()) info->text = text;
}

void UISelectorController::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<UISelectorController>("UISelectorController")
        .Base<Engine::Behaviour>()
        .Field("btnLink", &UISelectorController::btnLink)
        .Field("txtInfo", &UISelectorController::txtInfo)
        .Field("dropdownParent", &UISelectorController::dropdownParent)
        .Field("dropdownChild", &UISelectorController::dropdownChild)
        .Field("objPrefabs", &UISelectorController::objPrefabs)
        .Field("objUISelector", &UISelectorController::objUISelector)
        .Field("guideUrl", &UISelectorController::guideUrl);
}
