/*
 * Gives a test a fresh headless engine and collects its log lines, then resets the engine and
 * detaches the log afterwards.
 */
#include "engine/testing/EngineTest.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace Engine::Testing {

void EngineTest::SetUp() {
    _logs.clear();
    // Set before the install and the reset, so their lines are kept too. It captures `this`, so
    // TearDown() must remove it before the fixture is destroyed.
    Debug::SetSink([this](ELogType type, std::string_view text) { _logs.push_back({type, std::string(text)}); });
    Headless::HeadlessPlatform::Install();
    ResetEngine();
    RegisterCoreTypes(TypeRegistry::Instance());
}

void EngineTest::TearDown() {
    ResetEngine();
    Debug::SetSink(nullptr);
}

void EngineTest::StepFrames(int frames) { Headless::HeadlessPlatform::Step(frames); }
void EngineTest::StepSeconds(double seconds) { Headless::HeadlessPlatform::StepSeconds(seconds); }

// Needs the whole line to match; LoggedContaining() accepts a part of it.
bool EngineTest::Logged(const std::string& text) const {
    return std::any_of(_logs.begin(), _logs.end(), [&](const LogLine& l) { return l.text == text; });
}

bool EngineTest::LoggedContaining(const std::string& part) const {
    return std::any_of(_logs.begin(), _logs.end(), [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int EngineTest::CountLogged(ELogType type) const {
    return static_cast<int>(std::count_if(_logs.begin(), _logs.end(), [&](const LogLine& l) { return l.type == type; }));
}

}  // namespace Engine::Testing
