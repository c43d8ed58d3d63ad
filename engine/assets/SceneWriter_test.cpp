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
        SceneManager::RegisterScene("Again", [plan] { plan->Build(); });
        ASSERT_TRUE(SceneManager::LoadSceneNow("Again"));
        EXPECT_EQ(DumpScene(*SceneManager::GetActiveScene()).dump(1), first.dump(1));
    }
}

TEST_F(SceneWriterTest, ReferencesAreWrittenAsPathsInsideAndNullOutside) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Everything"));
    GameObject* holder = GameObject::Find("Holder");
    const nlohmann::json all = DumpObjects({holder, GameObject::Find("Target")});
    const auto& fields = all["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["other"], nlohmann::json({{"ref", "Target"}}));
    EXPECT_EQ(fields["place"], nlohmann::json({{"ref", "Target/Child"}}));
    EXPECT_EQ(fields["note"], nlohmann::json({{"resource", "Texts/hello"}}));
    EXPECT_EQ(fields["speed"], 2.5);
    EXPECT_EQ(fields["onCount"][1]["arg"], nlohmann::json({{"int", 40}}));
    const nlohmann::json alone = DumpObjects({holder});
    EXPECT_TRUE(alone["objects"][0]["components"][0]["fields"]["other"].is_null());
}

}  // namespace
}  // namespace Engine::AssetsTesting
