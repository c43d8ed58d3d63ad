/*
 * Lays out one button per plain scene and four per cure scene, and turns a press into a doctor and
 * patient choice followed by a scene change. Start clones the buttons and passes scene, label and
 * names to SetButton, whose listener gives them back to MoveScene. MoveScene writes the choice
 * into Common before it asks SceneController to move, because a cure reads it when it starts. The
 * order of patiList and docList decides both the labels and the stored indexes.
 */
#include "devtools/scene_selector/TestScene.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage/common/Common.h"
#include "stage/framework/SceneController.h"

// There is no row for 201, so 114 is row 13 and 202 is row 14. The column is the patiIndex that
// MoveScene stores. A row added or moved changes the arithmetic in PatientRow and Start.
const std::array<std::array<const char*, 2>, TestScene::PATIENT_ROWS> TestScene::patiList = {{
    {"bell", "rou"},        // 101
    {"lala", "tom"},        // 102
    {"donna", "tom"},       // 103
    {"rou", "jackjack"},    // 104
    {"bell", "lala"},       // 105
    {"elon", "jackjack"},   // 106
    {"bell", "donna"},      // 107
    {"elon", "tom"},        // 108
    {"bob", "elon"},        // 109
    {"elon", "rou"},        // 110
    {"bell", "jackjack"},   // 111
    {"rou", "tom"},         // 112
    {"donna", "jackjack"},  // 113
    {"bob", "martha"},      // 114
    {"nico", "sean"},       // 202
    {"jackson", "nico"},    // 203
    {"black", "bob"},       // 204
}};

const std::array<const char*, 2> TestScene::docList = {"pemo", "rask"};

namespace {

// The scene number before the first ".", or none ("05.Lobby" is 5).
std::optional<int> SceneNumber(const std::string& scene) {
    const size_t dot = scene.find('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    int number = 0;
    auto [end, error] = std::from_chars(scene.data(), scene.data() + dot, number);
    // Parsing stops at the first character that is not a digit, so comparing `end` with the dot
    // refuses a mixed prefix such as "12a.Lab".
    if (error != std::errc() || end != scene.data() + dot) return std::nullopt;
    return number;
}

// The row of patiList a scene number reads: 202 on are the emergencies, 101 to 201 the cures.
std::optional<int> PatientRow(int number) {
    int row = -1;
    if (number >= 202) {
        row = number - 188;
    } else if (number >= 101) {
        row = number % 100 - 1;
    }
    // 202 gives row 14 and 204 row 16, the last; 150 gives 49, past the table, and so no row.
    if (row < 0 || row >= TestScene::PATIENT_ROWS) return std::nullopt;
    return row;
}

// Looks only at direct children and does nothing if none has that name. An empty name or a null
// look hides the figure, so plain buttons show nobody.
void ShowFigure(Engine::Transform* button, const char* child, const std::string& name) {
    Engine::Transform* holder = nullptr;
    for (int i = 0; i < button->childCount(); ++i)
        if (button->GetChild(i)->gameObject()->name() == child) holder = button->GetChild(i);
    if (!holder) return;
    auto look = name.empty() ? nullptr : Engine::Resources::Load<Engine::Sprite>(TestScene::FIGURE_LOOKS + name);
    holder->gameObject()->SetActive(look != nullptr);
    if (auto* image = holder->gameObject()->GetComponent<Engine::Image>()) image->sprite = look;
}

}  // namespace

void TestScene::Start() {
    Engine::Transform* parent = buttonParent.Get();
    Engine::GameObject* templateButton = obj.Get();
    if (!parent || !templateButton) {
        Engine::Debug::LogError("TestScene: the button list or its template is missing.");
        return;
    }
    const int n = static_cast<int>(sceneNames.size());
    other = std::clamp(other, 0, n);
    // The list already holds one button, hence the - 1: 19 scenes with other = 2 need 17 x 4 + 2 =
    // 70, so 69 are cloned.
    for (int i = 0; i < (n - other) * 4 + (other - 1); ++i) Engine::Instantiate(templateButton, parent);

    count = 0;
    for (int i = 0; i < other; ++i) {
        SetButton(parent->GetChild(count), sceneNames[i], sceneNames[i], {});
        ++count;
    }
    // The last cure scene first, four buttons each.
    for (int k = n - 1; k >= other; --k) {
        const Engine::Color groupColor = SetColor();
        for (int b = 0; b < 4; ++b) {
            // o counts the cure buttons from 0. The patient changes every button, the doctor every
            // second and the row every fourth: o = 5 gives pemo, row 15 and column 1, nico.
            const int o = count - other;
            const std::string doctor = docList[(o / 2) % 2];
            const int row = PATIENT_ROWS - 1 - o / 4;
            // With more cure scenes than rows, the row turns negative and the patient stays empty.
            const std::string patient = row >= 0 ? patiList[row][o % 2] : "";
            Engine::Transform* button = parent->GetChild(count);
            if (auto* image = button->gameObject()->GetComponent<Engine::Image>()) image->color = groupColor;
            SetButton(button, sceneNames[k], Engine::Format("{0}\n{1},{2}", sceneNames[k], doctor, patient),
                      {doctor, patient});
            ++count;
        }
    }
    // The plain scenes follow the cure buttons, in their own order.
    for (int i = 0; i < other; ++i) parent->GetChild(0)->SetAsLastSibling();
    for (const std::string& name : sceneNames2) {
        Engine::GameObject* button = Engine::Instantiate(templateButton, parent);
        button->transform()->SetAsLastSibling();
        SetButton(button->transform(), name, name, {});
    }
}

void TestScene::SetButton(Engine::Transform* button, const std::string& scene, const std::string& label,
                          const std::pair<std::string, std::string>& names) {
    // Built means the game has the scene: cures come alive here as their scene files land.
    const bool built = Engine::SceneManager::HasScene(scene);
    if (button->childCount() > 0)
        if (auto* text = button->GetChild(0)->gameObject()->GetComponent<Engine::Text>())
            text->text = built ? label : label + "\n" + NOT_BUILT;
    ShowFigure(button, "Doctor", names.first);
    ShowFigure(button, "Patient", names.second);
    auto* press = button->gameObject()->GetComponent<Engine::Button>();
    if (!press) return;
    press->SetInteractable(built);
    press->onClick.RemoveAllListeners();
    // The listener outlives this call, so it keeps copies of scene and names.
    press->onClick.AddListener(Engine::Action<>(this, [this, scene, names] { MoveScene(scene, names); }));
}

Engine::Color TestScene::SetColor() {
    arr = {0, 1, 2};
    Common::SuffleIntArr(arr);
    const float values[3] = {1.0f, 0.72f, Engine::Random::Range(0.72f, 1.0f)};
    // arr says which value each channel takes: {2, 0, 1} gives a random red, green at 1 and blue
    // at 0.72.
    for (int c = 0; c < 3; ++c) color[static_cast<size_t>(c)] = values[arr[static_cast<size_t>(c)]];
    return Engine::Color(color[0], color[1], color[2], 1.0f);
}

void TestScene::MoveScene(const std::string& str, const std::pair<std::string, std::string>& names) {
    if (str.find('.') != std::string::npos) {
        // lower_bound finds where the name would go, not a match, so the name is compared again
        // below: "dora" lands on pemo and is refused. The std::string on one side makes `<`
        // compare text, not pointers.
        const auto doctor = std::lower_bound(docList.begin(), docList.end(), names.first,
                                             [](const char* a, const std::string& b) { return a < b; });
        // A plain button names no doctor: the choice already made stays, so a cure reached
        // through it (the run game's emergency) never indexes its doctors with -1.
        if (!names.first.empty() && doctor != docList.end() && names.first == *doctor) {
            Common::docIndex = static_cast<int32_t>(doctor - docList.begin());
            const std::optional<int> number = SceneNumber(str);
            const std::optional<int> row = number ? PatientRow(*number) : std::nullopt;
            Common::patiIndex = 0;
            // A patient who is not in the row leaves 0. For 104.Bone, row 3, jackjack is in column
            // 1 and gives 1.
            if (row && names.second == patiList[*row][1] && names.second != patiList[*row][0]) Common::patiIndex = 1;
        }
    }
    SceneController::Instance()->MoveScene(str);
}

void TestScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<TestScene>("TestScene")
        .Base<Engine::Behaviour>()
        .Field("obj", &TestScene::obj)
        .Field("buttonParent", &TestScene::buttonParent)
        .Field("sceneNames", &TestScene::sceneNames)
        .Field("sceneNames2", &TestScene::sceneNames2)
        .Field("other", &TestScene::other);
}
