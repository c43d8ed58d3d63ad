#pragma once

// Test support: the whole game in the test's own process, on the headless backend, as `hospital`
// runs it: every module installed, fresh settings and language packs, the service stand-in when a
// test asks for one, and the player's touches from an input script.

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"
#include "shell/server/ServiceTest.h"

namespace App::Testing {

class GameRunTest : public Engine::Testing::EngineTest {
protected:
    void TearDown() override;

    // Starts the game at `scene` with the stand-in answering (or no service at all) and `input`
    // lines ("SECONDS press X Y", ...) as the player's touches, on a device in `language`. False
    // when it could not start.
    bool Start(const std::string& scene, bool withService, const std::vector<std::string>& input = {},
               const std::string& language = "english");
    // The lines of the game's own first-run script.
    static std::vector<std::string> FirstRunInput();

    std::unique_ptr<Tovix::Module::Server::Testing::Standin> service;
};

}  // namespace App::Testing
