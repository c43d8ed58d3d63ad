#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine::Testing {

struct LogLine {
    ELogType type;
    std::string text;
};

// Fixture for tests on the headless backend: a fresh engine, a 1280x720 screen, a virtual clock
// at zero, and every log line kept for assertions.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void StepFrames(int frames = 1);
    void StepSeconds(double seconds);

    const std::vector<LogLine>& logs() const { return _logs; }
    bool Logged(const std::string& text) const;
    bool LoggedContaining(const std::string& part) const;
    int CountLogged(ELogType type) const;
    void ClearLogs() { _logs.clear(); }

private:
    std::vector<LogLine> _logs;
};

}  // namespace Engine::Testing
