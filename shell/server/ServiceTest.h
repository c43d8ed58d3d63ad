#pragma once

// Test support for the service client and the app utilities: the stand-in of the maker's service
// as a child process on a free loopback port, what it recorded, and edited copies of its data.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace ServiceStandin {
class StandinChild;
}

namespace Tovix::Module::Server::Testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One request as the stand-in saw it, its form fields decoded and in arrival order.
struct Recorded {
    std::string method;
    std::string path;
    Fields fields;
    std::string contentType;
};

// The stand-in, started with `--port 0 --data DIR --record FILE` and the given switches.
class Standin {
public:
    explicit Standin(std::vector<std::string> switches = {}, std::string dataDir = SERVICE_DATA_DIR);
    ~Standin();
    Standin(const Standin&) = delete;
    Standin& operator=(const Standin&) = delete;

    bool Started() const;
    // What it printed instead of its port, for failure messages.
    std::string StartOutput() const;
    int Port() const;
    // "http://127.0.0.1:PORT"
    std::string Base() const;
    std::vector<Recorded> Requests() const;
    // Requests seen on `path`, only those with field = value when a field is given.
    int CountRequests(const std::string& path, const std::string& field = "", const std::string& value = "") const;

private:
    std::unique_ptr<ServiceStandin::StandinChild> _child;
    std::string _record;
};

// A file name under the test's temporary folder, unique to this test and process; nothing there.
std::string TempPath(const std::string& tag);
// A loopback port nothing listens on.
int UnusedLoopbackPort();

// A copy of the stand-in's data (its replies and pictures) with `edit` run over each reply file
// ("init.json", "more_app.json", "review.json", "log.json"). Returns the folder.
std::string EditedData(const std::string& tag,
                       const std::function<void(const std::string& file, nlohmann::ordered_json& reply)>& edit);

// A fresh engine with the network, the plug-in stand-in (version code 13), stored settings at a
// fresh temporary path, a picture decoder, an English release device and the service at an
// address nothing answers until a test configures one.
class ServiceTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the shell's scenes need besides the service: scripted pointer input, the drawing model,
    // the UI, tweens, the assets folder and the engine's scene-file types.
    static void InstallSceneModules(const std::string& assetsDir);
    // Points both endpoints at the address.
    static void UseService(const std::string& base, double requestTimeout = 30);
    // Steps frames until the condition holds; false after `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Error log lines, in order.
    std::vector<std::string> Errors() const;
    std::string settingsPath;
};

}  // namespace Tovix::Module::Server::Testing
