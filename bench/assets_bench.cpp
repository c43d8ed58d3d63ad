// Loading a scene file of 600 objects and 1,500 components: read, checked, built and woken up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

using nlohmann::json;

// A number, a vector, an object reference and a text, so that one load decodes four kinds of
// field. They are public because the registration in the benchmark takes pointers to them.
class BenchMover : public Engine::Behaviour {
public:
    float speed = 0;
    Engine::Vector3 offset;
    Engine::Ref<Engine::GameObject> target;
    std::string label;
};

class BenchLabel : public Engine::Behaviour {
public:
    std::string text;
    Engine::Color color;
    int size = 0;
    // Empty on purpose: the buttons' onClick bindings need a registered method to name, not one
    // that does work.
    void Show() {}
};

class BenchButton : public Engine::Behaviour {
public:
    bool interactable = true;
    Engine::Event<> onClick;
};

constexpr int GROUPS = 20;
constexpr int ITEMS_PER_GROUP = 29;  // 20 groups + 580 items = 600 objects

// The path of an item from the scene root, parent first: ItemPath(2, 5) gives "Group 2/Item 5". It
// has to spell names exactly as MakeScene writes them, or the references lead nowhere.
std::string ItemPath(int g, int i) { return "Group " + std::to_string(g) + "/Item " + std::to_string(i); }

// 600 objects; items carry 2 or 3 components (1,500 in all) with values, references and bindings.
json MakeScene() {
    json objects = json::array();
    int components = 0;
    for (int g = 0; g < GROUPS; ++g) {
        json group = {{"name", "Group " + std::to_string(g)}, {"transform", {{"position", {g, 0}}}}};
        json children = json::array();
        for (int i = 0; i < ITEMS_PER_GROUP; ++i) {
            // The next item of the same group, with the last wrapping round to the first: for item
            // 28, (28 + 1) % 29 = 0. Except for that last one, each reference names an object that
            // comes later in the file.
            const int other = (i + 1) % ITEMS_PER_GROUP;
            json parts = json::array();
            parts.push_back({{"type", "BenchMover"},
                             {"fields",
                              {{"speed", 1.5 + i},
                               {"offset", {i, g, 0}},
                               {"target", {{"ref", ItemPath(g, other)}}},
                               {"label", "mover " + std::to_string(i)}}}});
            parts.push_back({{"type", "BenchLabel"},
                             {"fields", {{"text", "Item " + std::to_string(i)}, {"color", "#ff8800"}, {"size", 24}}}});
            components += 2;
            // Even-numbered items get a button, 15 of the 29 in a group. That makes 29 * 2 + 15 =
            // 73 components a group and 1,460 after 20 groups, so the limit is not reached in this
            // loop.
            if (components < 1500 && (i % 2 == 0 || i == ITEMS_PER_GROUP - 1)) {
                parts.push_back(
                    {{"type", "BenchButton"},
                     {"enabled", i % 4 != 0},
                     {"fields",
                      {{"onClick",
                        {{{"target", ItemPath(g, other)}, {"component", "BenchLabel"}, {"method", "Show"}}}}}}});
                ++components;
            }
            children.push_back({{"name", "Item " + std::to_string(i)},
                                {"transform", {{"position", {i * 0.5, 1}}, {"scale", 1.5}}},
                                {"components", parts}});
        }
        group["children"] = children;
        objects.push_back(group);
    }
    // Fill up to exactly 1,500 components on the last items.
    for (int g = GROUPS - 1; components < 1500; --g)
        for (auto& item : objects[static_cast<size_t>(g)]["children"])
            if (components < 1500 && item["components"].size() == 2) {
                // Taking only items with two components keeps any item from getting a second
                // button. The 40 still wanted go to groups 19, 18 and 17 as 14 + 14 + 12. These
                // buttons give no fields, so they keep the defaults of the class.
                item["components"].push_back({{"type", "BenchButton"}});
                ++components;
            }
    return {{"objects", objects}};
}

void BM_LoadSceneFile600Objects1500Components(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time from writing to, or removing, each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("assets-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "Scenes");
    const json scene = MakeScene();
    const std::string text = scene.dump();
    // Counted from the generated scene instead of taken as 1,500, so the reported figure follows
    // any change to MakeScene.
    size_t components = 0;
    for (const auto& group : scene["objects"])
        for (const auto& item : group["children"]) components += item["components"].size();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(dir / "Scenes" / "Bench.scene.json") << text;

    Engine::Headless::HeadlessPlatform::Install();
    Engine::ResetEngine();
    auto& r = Engine::TypeRegistry::Instance();
    Engine::RegisterCoreTypes(r);
    // The type, field and method names given here are the ones MakeScene writes into the file, so
    // a rename has to be made in both places.
    r.Register<BenchMover>("BenchMover")
        .Base<Engine::Behaviour>()
        .Field("speed", &BenchMover::speed)
        .Field("offset", &BenchMover::offset)
        .Field("target", &BenchMover::target)
        .Field("label", &BenchMover::label);
    r.Register<BenchLabel>("BenchLabel")
        .Base<Engine::Behaviour>()
        .Field("text", &BenchLabel::text)
        .Field("color", &BenchLabel::color)
        .Field("size", &BenchLabel::size)
        .Method("Show", &BenchLabel::Show);
    r.Register<BenchButton>("BenchButton")
        .Base<Engine::Behaviour>()
        .Field("interactable", &BenchButton::interactable)
        .Field("onClick", &BenchButton::onClick);
    // The folder that holds Scenes/Bench.scene.json, the file loaded below by the name "Bench".
    Engine::InstallAssets(dir.string());

    // Only the loads are timed; building the JSON, writing it and registering the types are done
    // once beforehand.
    for (auto _ : state) {
        if (!Engine::SceneManager::LoadSceneNow("Bench")) {
            // SkipWithError does not leave the loop by itself, hence the break. Breaking instead
            // of returning still lets the reset and the removal of the folder run.
            state.SkipWithError("the bench scene did not load");
            break;
        }
    }
    // Read before the engine is reset, while the objects of the last load are still alive.
    state.counters["objects"] = static_cast<double>(Engine::World::liveObjectCount());
    state.counters["components"] = static_cast<double>(components);
    state.counters["file_kB"] = static_cast<double>(text.size()) / 1000.0;
    Engine::ResetEngine();
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile600Objects1500Components)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
