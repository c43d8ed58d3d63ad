#pragma once

// Shared by the tests of the gauges and guides: the stage fixture with the scene "Guides" of
// testdata loaded and its sound keys in the table.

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
};

}  // namespace StageTesting
