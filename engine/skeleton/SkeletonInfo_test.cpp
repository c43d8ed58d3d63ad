// The skeleton-info tool, run as a child process the way a developer runs it.
#include "engine/skeleton/SkeletonInfo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/skeleton/SkeletonJson.h"

namespace Engine {
namespace {

// A run that never gives a normal exit keeps exitCode at -1, so no test can take it for success.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Goes through a shell: the single quotes let paths hold spaces, and `2>&1` sends the error stream
// down the same pipe, so output holds the listing and the errors alike.
ToolRun RunTool(const std::string& file) {
    ToolRun run;
    const std::string command = std::string("'") + SKELETON_INFO_TOOL + "' '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // pclose waits for the child and returns a wait status, not the exit code. WEXITSTATUS means
    // something only after a normal exit, so death by a signal gives -1.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Compares the whole output, so a change in the order of sections, a changed number or a stray
// line fails. "-" stands where a bone has no parent or a slot has no attachment.
TEST(SkeletonInfo, ListsEverythingInTheFileOneLineEach) {
    const ToolRun run = RunTool(std::string(SKELETON_TESTDATA) + "/doctor.json");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output,
              "skeleton doctor 4.1.24\n"
              "bone root -\n"
              "bone body root\n"
              "bone head body\n"
              "bone eye head\n"
              "bone arm body\n"
              "slot body body body\n"
              "slot shirt body shirt\n"
              "slot arm arm arm\n"
              "slot head head head\n"
              "slot mouth head mouth_closed\n"
              "slot eye eye eye\n"
              "slot hat head -\n"
              "skin default 7\n"
              "skin red 1\n"
              "skin blue 1\n"
              "event blink\n"
              "event jump\n"
              "event say\n"
              "animation idle 1\n"
              "animation joy 0.5\n"
              "animation talk 0.8\n");
}

// One search string spans both lines, so "unapplied" must come directly after the last animation.
TEST(SkeletonInfo, NamesTheConstraintsTheRuntimeDoesNotApply) {
    const ToolRun run = RunTool(std::string(SKELETON_TESTDATA) + "/constraints.json");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("animation kick 0.5\nunapplied ik \"leg\"; physics \"sway\"\n"), std::string::npos)
        << run.output;
}

TEST(SkeletonInfo, BrokenFileGivesTheLoadersErrorAndFails) {
    const std::string file = std::string(SKELETON_TESTDATA) + "/broken_unknown_event.json";
    const ToolRun run = RunTool(file);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "Skeleton file \"" + file + "\": animation \"joy\", events key 0: unknown event \"boom\"\n");
}

// Calls the reader in-process. As a float, 0.3333 is about 0.33329999, which printing with too
// many digits would show.
TEST(SkeletonInfo, DurationsPrintInShortestForm) {
    // Durations that are not short in binary still print as written in the file.
    SkeletonLoadResult r = SkeletonJson::ReadText(
        R"({ "bones": [ { "name": "root" } ], "animations": { "wave": { "bones": { "root": { "rotate": [ { "time": 0.3333 } ] } } } } })",
        "wave.json");
    ASSERT_TRUE(r) << r.error;
    std::ostringstream out;
    WriteSkeletonInfo(*r.data, out);
    EXPECT_NE(out.str().find("animation wave 0.3333\n"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace Engine
