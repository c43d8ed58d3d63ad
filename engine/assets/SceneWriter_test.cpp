/*
 * Checks the writer on scenes loaded by name through SceneManager. One test sends a dump through
 * the compiler and a fresh build and expects the same dump again. The others dump chosen objects
 * and look at single JSON values, for references and for float formatting.
 */
#include "engine/assets/SceneWriter.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetsTest.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine::AssetsTesting {
namespace {

class SceneWriterTest : public AssetsTest {};

TEST_F(SceneWriterTest, AWrittenSceneReadsBackToTheSameScene) {
    for (const char* name : {"Everything", "WithPopup"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SceneManager::LoadSceneNow(name));
        const nlohmann::json first = DumpScene(*SceneManager::GetActiveScene());
        CompiledFile again = SceneFiles::CompileScene(first.dump(), "dump");
        ASSERT_TRUE(again.errors.empty()) << again.errors.front();
        auto plan = again.plan;
        // The lambda holds its own copy of the plan handle, and the build runs when the scene
        // "Again" is loaded.
        SceneManager::RegisterScene("Again", [plan] { plan->Build(); });
        ASSERT_TRUE(SceneManager::LoadSceneNow("Again"));
        // Comparing two dumps covers just what the writer emits; the indent of 1 puts values on
        // separate lines, which makes a mismatch easier to read.
        EXPECT_EQ(DumpScene(*SceneManager::GetActiveScene()).dump(1), first.dump(1));
    }
}

TEST_F(SceneWriterTest, ReferencesAreWrittenAsPathsInsideAndNullOutside) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Everything"));
    GameObject* holder = GameObject::Find("Holder");
    // Target/Child is not passed as a root, yet it gets a path because CollectPaths descends from
    // Target.
    const nlohmann::json all = DumpObjects({holder, GameObject::Find("Target")});
    const auto& fields = all["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["other"], nlohmann::json({{"ref", "Target"}}));
    EXPECT_EQ(fields["place"], nlohmann::json({{"ref", "Target/Child"}}));
    EXPECT_EQ(fields["note"], nlohmann::json({{"resource", "Texts/hello"}}));
    EXPECT_EQ(fields["speed"], 2.5);
    EXPECT_EQ(fields["onCount"][1]["arg"], nlohmann::json({{"int", 40}}));
    // With Target left out of the roots, PathOf has no entry for it and the same field turns into
    // null.
    const nlohmann::json alone = DumpObjects({holder});
    EXPECT_TRUE(alone["objects"][0]["components"][0]["fields"]["other"].is_null());
}

TEST_F(SceneWriterTest, FloatsAreWrittenInTheirShortestForm) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Everything"));
    GameObject* holder = GameObject::Find("Holder");
    auto* everything = holder->GetComponent<Everything>();
    ASSERT_NE(everything, nullptr);
    everything->speed = 0.1f;
    // The last value is small enough to be printed with an exponent.
    everything->v3 = Vector3(0.3f, -2.7f, 1e-7f);
    holder->transform()->SetLocalPosition(Vector3(0.1f, 0.2f, 0));
    const nlohmann::json dump = DumpObjects({holder});
    const nlohmann::json& object = dump["objects"][0];
    EXPECT_EQ(object["components"][0]["fields"]["speed"].dump(), "0.1");
    EXPECT_EQ(object["components"][0]["fields"]["v3"].dump(), "[0.3,-2.7,1e-07]");
    // The zero is held as a floating-point number, so it prints as 0.0 and not 0.
    EXPECT_EQ(object["transform"]["position"].dump(), "[0.1,0.2,0.0]");
}

}  // namespace
}  // namespace Engine::AssetsTesting
