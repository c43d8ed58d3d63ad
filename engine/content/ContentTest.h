#pragma once

#include <string>

#include "engine/testing/EngineTest.h"

namespace Engine::ContentTesting {

// The fixture assets folder: every engine component type in one scene, and a file per kind of
// resource (testdata/README.md says which fault each guards).
inline const std::string FIXTURE_ASSETS = std::string(CONTENT_TESTDATA) + "/assets";

// A fresh engine with every engine component type registered, the fixture assets folder
// installed and the content glue on top.
class ContentTest : public Testing::EngineTest {
protected:
    void SetUp() override;
    // Installs another assets folder (the content glue follows it).
    void UseAssets(const std::string& folder);
};

}  // namespace Engine::ContentTesting
