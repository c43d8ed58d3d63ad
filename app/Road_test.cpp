// The launch road as a player meets it: the `hospital` program run headless against the service
// stand-in on loopback, driven by input scripts, read back from what it prints.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/ProgramRun.h"
#include "engine/math/Color32.h"
#include "engine/platform/sdl/SdlImage.h"
#include "engine/storage/SettingsDatabase.h"
#include "shell/server/ServiceTest.h"

namespace {

using App::Testing::Near;
using Tovix::Module::Server::Testing::Standin;
using Tovix::Module::Server::Testing::TempPath;
using Tovix::Module::Server::Testing::UnusedLoopbackPort;

// Centres of the controls, in screen pixels of the 1280 x 720 screen (origin top left).
struct Point {
    int x, y;
};
// The buttons of the start-up failures' popups, whose messages take two lines.
constexpr Point EXCEPTION_BUTTON{640, 500};
constexpr Point NOTIFICATION_BUTTON{640, 432};
// The close button of the event and promotion popups.
constexpr Point POPUP_CLOSE{884, 216};
// The side panel's more-apps button spans y 620 to 700 at x 20 to 160.
constexpr Point MORE_APPS_BUTTON_TOP_LEFT{90, 620};

// A tap: press and release a tenth of a second later.
class Script {
public:
    Script& Tap(double at, int x, int y) { return Tap(at, Point{x, y}); }
    Script& Tap(double at, Point p) {
        _text << at << " press " << p.x << ' ' << p.y << '\n' << at + 0.1 << " release " << p.x << ' ' << p.y << '\n';
        return *this;
    }
    std::string Save(const std::string& tag) const {
        const std::string path = TempPath(tag + ".input");
        std::ofstream(path) << _text.str();
        return path;
    }

private:
    std::ostringstream _text;
};

// The game's own road script: a player who agrees, reads the three popups of the home screen and
// plays (consent from 4.5 s, the home screen's popups from 8.5 s, play at 12.5 s).
const std::string FIRST_RUN = std::string(HOSPITAL_ASSETS_DIR) + "/road/first_run.input";

struct GameRun {
    int status = -1;
    std::string out;
    // What followed "scene loaded: " and "popup shown: ", in order.
    std::vector<std::string> scenes, popups;
    bool quit = false;
};

GameRun Parse(const App::Testing::ProgramRun& program) {
    GameRun run;
    run.status = program.status;
    run.out = program.out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        for (auto [mark, list] : {std::pair{"scene loaded: ", &run.scenes}, std::pair{"popup shown: ", &run.popups}})
            if (auto at = line.find(mark); at != std::string::npos)
                list->push_back(line.substr(at + std::strlen(mark)));
        if (line.rfind("ran ", 0) == 0 && line.find("the game quit") != std::string::npos) run.quit = true;
    }
    return run;
}

GameRun Hospital(const std::string& arguments) {
    return Parse(App::Testing::RunProgram("--headless --language english " + arguments));
}

// ./run.sh as a player types it, without a display, on the programs of this build.
GameRun RunScript(const std::string& arguments) {
    return Parse(App::Testing::RunCommand("bash " HOSPITAL_RUN_SH, arguments, "HOSPITAL_BUILD=" HOSPITAL_BUILD_DIR));
}

// One player's device: the settings and the downloaded language packs stay between runs.
struct Device {
    std::string settings = TempPath("road-settings.db");
    std::string packs = TempPath("road-packs");

    std::string Arguments(const Standin& service, const std::string& more) const {
        return "--service " + service.Base() + " --settings " + settings + " --device-store " + packs + " " + more;
    }
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The lines ./run.sh lets through: the road's scenes and popups with their times, the run's
// summary and the program's own complaints.
std::string RoadLines(const std::string& printed) {
    static const std::regex ROAD(R"(^ *[0-9]+\.[0-9]+ s  |^ran |^hospital:)");
    std::istringstream lines(printed);
    std::string road;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, ROAD)) road += line + "\n";
    return road;
}

// Every stored setting with its kind, one a line, read back through the store itself.
std::string StoredSettings(const std::string& path) {
    Engine::PrefMap values;
    auto store = Engine::SettingsDatabase::Open(path, values);
    std::ostringstream out;
    out << std::setprecision(9);
    for (const auto& [key, value] : values) {
        out << key << " (" << value.index() << ") = ";
        std::visit([&out](const auto& v) { out << v; }, value);
        out << '\n';
    }
    return out.str();
}

// Other processes that keep every core of the machine busy while it lives.
class BusyMachine {
public:
    BusyMachine() {
        const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        char sh[] = "sh", c[] = "-c", loop[] = "while :; do :; done";
        char* argv[] = {sh, c, loop, nullptr};
        for (long i = 0; i < cores; ++i) {
            pid_t pid = 0;
            if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) == 0) _pids.push_back(pid);
        }
    }
    ~BusyMachine() {
        for (pid_t pid : _pids) kill(pid, SIGKILL);
        for (pid_t pid : _pids) waitpid(pid, nullptr, 0);
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;
    size_t count() const { return _pids.size(); }

private:
    std::vector<pid_t> _pids;
};

// The device's clock and the service's at the start of a road (1 January 2026, 00:00 UTC).
constexpr const char* ROAD_CLOCK = "1767225600000";

using Names = std::vector<std::string>;

TEST(LaunchRoad, TheFirstRunAsksForConsentAndTheNextRunGoesStraightHome) {
    Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    Device device;

    const GameRun first = Hospital(device.Arguments(service, "--seconds 15 --input " + FIRST_RUN));
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.scenes, (Names{"0.Logo", "1.Splash", "2.PrivacyPolicy", "3.Home", "04.Intro"})) << first.out;
    ASSERT_EQ(first.popups.size(), 3u) << first.out;
    EXPECT_TRUE(StartsWith(first.popups[0], "SimpleOneButton: Welcome to the hospital!")) << first.popups[0];
    EXPECT_TRUE(StartsWith(first.popups[1], "Affiliate: ")) << first.popups[1];
    EXPECT_TRUE(StartsWith(first.popups[2], "Advertisement: Come and visit the Dentist!")) << first.popups[2];

    // The notice and the event wait a day, the promotion a new cycle: nothing comes again today.
    const GameRun second = Hospital(device.Arguments(service, "--seconds 8"));
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(second.scenes, (Names{"0.Logo", "1.Splash", "3.Home"})) << second.out;
    EXPECT_TRUE(second.popups.empty()) << second.out;
}

TEST(LaunchRoad, TheFirstRunIsTheSameRoadWithTheSameSettingsEveryTimeHoweverBusyTheMachine) {
    Standin service({"--time", ROAD_CLOCK});
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    struct Road {
        std::string printed, stored;
    };
    std::vector<Road> roads;
    for (int i = 0; i < 5; ++i) {
        std::optional<BusyMachine> load;
        if (i >= 2) {
            load.emplace();
            ASSERT_GT(load->count(), 0u);
        }
        Device device;  // fresh settings and packs each time
        const GameRun run = Hospital(device.Arguments(
            service, std::string("--seconds 15 --wall-clock ") + ROAD_CLOCK + " --input " + FIRST_RUN));
        ASSERT_EQ(run.status, 0) << run.out;
        ASSERT_EQ(run.popups.size(), 3u) << run.out;
        roads.push_back({run.out, StoredSettings(device.settings)});
    }
    ASSERT_NE(roads[0].stored.find("notice_time (2) = "), std::string::npos) << roads[0].stored;
    for (size_t i = 1; i < roads.size(); ++i) {
        const std::string which = "run " + std::to_string(i + 1) + (i >= 2 ? ", every core busy" : "");
        EXPECT_EQ(RoadLines(roads[i].printed), RoadLines(roads[0].printed)) << which;
        EXPECT_TRUE(roads[i].printed == roads[0].printed) << which << ": the modules' own log differs";
        EXPECT_EQ(roads[i].stored, roads[0].stored) << which;
    }
}

// The README's sample road, between the fences after the sentence that introduces it.
std::string ReadmeRoad() {
    std::ifstream in(HOSPITAL_README);
    std::string line, block;
    bool introduced = false, inside = false;
    while (std::getline(in, line)) {
        if (line.find("./run.sh` starts the maker's service stand-in") != std::string::npos) introduced = true;
        if (!introduced) continue;
        if (line.rfind("```", 0) == 0) {
            if (inside) return block;
            inside = true;
            continue;
        }
        if (inside) block += line + "\n";
    }
    return {};
}

TEST(LaunchRoad, TheReadmesSampleRoadIsWhatTheFirstRunPrints) {
    const std::string readme = ReadmeRoad();
    ASSERT_FALSE(readme.empty()) << "no sample road in " << HOSPITAL_README;
    // ./run.sh itself, where there is no display: the first run and then the cure on that device.
    const GameRun run = RunScript("");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, readme);
}

TEST(LaunchRoad, TheEventAndThePromotionCloseWithTheirCloseButtonsAndTheChainGoesOn) {
    Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    Device device;
    Script script;
    script.Tap(4.5, 360, 290).Tap(5.7, 360, 400).Tap(6.9, 640, 525);  // consent
    script.Tap(8.5, 640, 410);                                        // the notice's OK
    script.Tap(9.7, POPUP_CLOSE).Tap(10.9, POPUP_CLOSE).Tap(12.5, 640, 560);
    const GameRun run = Hospital(device.Arguments(service, "--seconds 14 --input " + script.Save("close")));
    ASSERT_EQ(run.popups.size(), 3u) << run.out;
    EXPECT_EQ(run.scenes.back(), "04.Intro") << run.out;
}

TEST(LaunchRoad, TheHomeScreenAsksForARatingOnTheThirdVisit) {
    Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    Device device;
    const GameRun first = Hospital(device.Arguments(service, "--seconds 13 --input " + FIRST_RUN));
    ASSERT_EQ(first.popups.size(), 3u) << first.out;
    const GameRun second = Hospital(device.Arguments(service, "--seconds 8"));
    EXPECT_TRUE(second.popups.empty()) << second.out;
    const GameRun third = Hospital(device.Arguments(service, "--seconds 8"));
    ASSERT_EQ(third.popups.size(), 1u) << third.out;
    EXPECT_TRUE(StartsWith(third.popups[0], "ReviewStar: Do you like our hospital?")) << third.popups[0];
    const GameRun fourth = Hospital(device.Arguments(service, "--seconds 8"));
    EXPECT_TRUE(fourth.popups.empty()) << fourth.out;
}

struct FailureCase {
    const char* name;
    std::vector<std::string> switches;
    // "down": nothing answers at all; "init": the probe is answered, the service refuses.
    const char* refused;
    const char* popup;
    Point button;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class StartUpFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StartUpFailure, ShowsItsPopupAndItsButtonQuits) {
    const FailureCase& c = GetParam();
    Standin service(c.switches);
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    Device device;
    std::string arguments = device.Arguments(service, "--seconds 20 --input " + Script().Tap(8, c.button).Save(c.name));
    const std::string nobody = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    // The last --service and --probe given win.
    if (c.refused == std::string("down")) arguments += " --service " + nobody;
    if (c.refused == std::string("init")) arguments += " --service " + nobody + " --probe " + service.Base();

    const GameRun run = Hospital(arguments);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.scenes, (Names{"0.Logo", "1.Splash"})) << run.out;
    ASSERT_EQ(run.popups.size(), 1u) << run.out;
    EXPECT_TRUE(StartsWith(run.popups[0], c.popup)) << run.popups[0];
    EXPECT_TRUE(run.quit) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    LaunchRoad, StartUpFailure,
    testing::Values(
        FailureCase{"no_connection",
                    {},
                    "down",
                    "Exception: No internet connection. Please check your network.",
                    EXCEPTION_BUTTON},
        FailureCase{"init_refused", {}, "init", "Exception: Something went wrong.", EXCEPTION_BUTTON},
        FailureCase{"success_false", {"--success-false"}, "", "Exception: Something went wrong.", EXCEPTION_BUTTON},
        FailureCase{"maintenance",
                    {"--maintenance", "now"},
                    "",
                    "Exception: The hospital is getting tidied up.",
                    EXCEPTION_BUTTON},
        FailureCase{
            "forced_update", {"--force-update"}, "", "SimpleOneButton: A new version is here!", NOTIFICATION_BUTTON}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(LaunchRoad, TheMoreAppsButtonOpensThePageOfTheMakersApps) {
    Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    // A press shrinks the button about its centre, so a release anywhere well inside it still lands
    // on it. Each press on a fresh device: the third launch of one would ask for a rating first.
    for (int y : {635, 660, 685}) {
        Device device;
        const size_t before = service.Requests().size();
        const GameRun run = Hospital(device.Arguments(
            service, "--scene 3.Home --seconds 4 --input " +
                         Script().Tap(2.5, MORE_APPS_BUTTON_TOP_LEFT.x, y).Save("more" + std::to_string(y))));
        ASSERT_EQ(run.status, 0) << run.out;
        const auto requests = service.Requests();
        int pages = 0;
        for (size_t i = before; i < requests.size(); ++i)
            if (requests[i].path == "/rpc/mobile/mirafu/main/more_app/v2/") ++pages;
        EXPECT_EQ(pages, 1) << "pressed at y " << y;
    }
}

// The home screen a second after it came: its buttons, and the side panel with the pictures the
// service named, fetched from it.
void ExpectTheHomeWithItsPanel(const std::string& picture) {
    std::string error;
    const auto image = Engine::SdlImage::LoadPng(picture, &error);
    ASSERT_TRUE(image) << error;

    struct Probe {
        const char* what;
        Point at;
        Engine::Color32 expected;
    } probes[] = {
        {"the background", {1000, 420}, {0xb3, 0xe5, 0xfc, 255}},
        {"the play button", {520, 560}, {0x66, 0xbb, 0x6a, 255}},
        {"the settings button", {1165, 45}, {0xff, 0xd5, 0x4f, 255}},
        {"the back button", {235, 45}, {0xef, 0x9a, 0x9a, 255}},
        // The panel's pictures are the ones the service named, fetched from it.
        {"the video channel's picture", {90, 70}, {230, 70, 70, 255}},
        {"the first app's icon", {90, 210}, {240, 128, 128, 255}},
        {"the second app's icon", {90, 370}, {128, 200, 240, 255}},
        {"the more-apps button", {40, 640}, {0xff, 0xb7, 0x4d, 255}},
    };
    for (const Probe& p : probes) {
        const Engine::Color32 got = image->At(p.at.x, p.at.y);
        EXPECT_TRUE(Near(got, p.expected)) << p.what << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST(LaunchRoad, TheHomeScreenShowsItsButtonsAndThePanelOfTheMakersApps) {
    Standin service;
    ASSERT_TRUE(service.Started()) << service.StartOutput();
    Device device;
    const std::string picture = TempPath("home.png");
    const GameRun run = Hospital(device.Arguments(service, "--screenshot " + picture + " --scene 3.Home --seconds 1"));
    ASSERT_EQ(run.status, 0) << run.out;
    ExpectTheHomeWithItsPanel(picture);
}

// The README's command that starts `start`, without its comment.
std::string ReadmeCommand(const std::string& start) {
    std::ifstream in(HOSPITAL_README);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) {
            line = line.substr(0, line.find('#'));
            return line.substr(0, line.find_last_not_of(' ') + 1);
        }
    return {};
}

TEST(Readme, TheScreenshotCommandDrawsTheHomeWithItsSidePanel) {
    std::string command = ReadmeCommand("./run.sh --screenshot ");
    ASSERT_NE(command.find(" home.png "), std::string::npos) << command;
    const std::string picture = TempPath("readme-home.png");
    command.replace(command.find(" home.png ") + 1, 8, picture);
    const GameRun run = RunScript(command.substr(std::strlen("./run.sh ")));
    ASSERT_EQ(run.status, 0) << command << "\n" << run.out;
    ExpectTheHomeWithItsPanel(picture);
}

TEST(Readme, ASceneWithoutADisplayPrintsItsRoad) {
    const std::string command = ReadmeCommand("./run.sh --scene 3.Home");
    ASSERT_EQ(command, "./run.sh --scene 3.Home");
    const GameRun run = RunScript("--scene 3.Home --seconds 4");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out,
              "No display: playing 3.Home headless, without touches.\n"
              "  0.00 s  scene loaded: 3.Home\n"
              "ran 4.00 virtual seconds (240 frames)\n");
}

TEST(Readme, ASecondRunOnKeptSettingsSaysSoAndGoesStraightHome) {
    ASSERT_NE(ReadmeCommand("./run.sh --settings "), "");
    const std::string settings = TempPath("kept.db");
    const GameRun first = RunScript("--settings " + settings);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out.rfind("No display: playing the first-run road headless (assets/road/first_run.input), then "
                              "from the lobby a cure and a side game (assets/road/lobby.input).\n",
                              0),
              0u)
        << first.out;
    EXPECT_EQ(first.scenes, (Names{"0.Logo", "1.Splash", "2.PrivacyPolicy", "3.Home", "04.Intro", "05.Lobby",
                                   "110.Allergy", "05.Lobby", "105.Ear", "05.Lobby", "101.Cold", "05.Lobby"}))
        << first.out;

    const GameRun second = RunScript("--settings " + settings + " --seconds 8");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(second.out.rfind(
                  "No display: a later run on the settings in " + settings + ", headless, without touches.\n", 0),
              0u)
        << second.out;
    EXPECT_EQ(second.out.find("first-run"), std::string::npos) << second.out;
    EXPECT_EQ(second.scenes, (Names{"0.Logo", "1.Splash", "3.Home"})) << second.out;
}

}  // namespace
