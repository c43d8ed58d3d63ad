#pragma once

// Shared by the tests of the gauges and guides: the stage fixture with the scene "Guides" of
// testdata loaded, its sound keys in the table, and lookups by object path.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "stage/common/StageTest.h"
#include "stage/tools/ToolsTypes.h"

namespace StageTesting {

class GuideSceneTest : public StageTest {
protected:
    std::string AssetsDir() const override { return STAGE_TOOLS_TESTDATA; }

    void SetUp() override {
        StageTest::SetUp();
        RegisterStageToolsTypes(Engine::TypeRegistry::Instance());
        using Tovix::Module::Sound::ESoundType;
        UseTable({Row(ESoundType::Effect, "ear_light_guage_appear", 0.5),
                  Row(ESoundType::Effect, "ear_light_guage_disappear", 0.5),
                  Row(ESoundType::Effect, "stomach_hotpack_temperature_disappear", 0.5),
                  Row(ESoundType::Effect, "cold_temperature_guide", 0.3),
                  Row(ESoundType::Effect, "virus_touch_guide", 0.3)});
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Guides"));
    }

    // Switched-off objects included.
    static Engine::GameObject* Object(const std::string& path) {
        Engine::GameObject* found = FindObject(path);
        if (!found) ADD_FAILURE() << "no object " << path;
        return found;
    }
    static Engine::Transform* At(const std::string& path) { return Object(path)->transform(); }
    template <class T>
    static T* Part(const std::string& path) {
        T* part = Object(path)->GetComponent<T>();
        EXPECT_NE(part, nullptr) << path;
        return part;
    }
};

}  // namespace StageTesting
