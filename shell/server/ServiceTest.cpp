/*
 * Builds the surroundings in which the service tests run: an engine with a desktop plug-in, a
 * settings file of its own and a service address that refuses connections. A Standin runs a child
 * process that writes down what it receives; Requests parses that record afresh on each call and
 * CountRequests filters the result. TempPath names the settings, the records and the edited data,
 * all inside one folder per process. A test starts a Standin, hands its Base to UseService and
 * steps frames until the answer has come.
 */
#include "shell/server/ServiceTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devtools/service_standin/StandinChild.h"
#include "engine/assets/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Net.h"
#include "engine/platform/device/AndroidBridge.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIModule.h"
#include "modules/native/NativeTypes.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "shell/server/ServerManager.h"
#include "shell/server/ServerTypes.h"

namespace Tovix::Module::Server::Testing {

namespace fs = std::filesystem;

namespace {
// A folder made fresh for this test process. A name built from the test and the process id alone
// is not enough: process ids come round again, and callers add endings to the name (".db",
// ".jsonl") that were never cleared, so a later run found an earlier run's settings and records.
// Removed at exit when every test passed; a failed run keeps it to be looked at.
class ProcessTempFolder {
public:
    ProcessTempFolder() {
        std::string pattern = (fs::path(::testing::TempDir()) / "shell-XXXXXX").string();
        // mkdtemp writes the chosen letters over the six X's, so it needs a writable buffer. If it
        // fails, _path stays empty and TempFolder falls back to the shared temporary folder.
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~ProcessTempFolder() {
        // With an error_code, remove_all reports a file system failure there instead of throwing;
        // an exception leaving a destructor would end the process.
        std::error_code ignored;
        if (!_path.empty() && ::testing::UnitTest::GetInstance()->Passed()) fs::remove_all(_path, ignored);
    }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

fs::path TempFolder() {
    // Made at the first call and destroyed at process exit, so Passed() is asked about the whole
    // run and not about one test.
    static ProcessTempFolder folder;
    return folder.path().empty() ? fs::path(::testing::TempDir()) : folder.path();
}
}  // namespace

std::string TempPath(const std::string& tag) {
    // There is a current test only while one runs, its SetUp and TearDown included, so do not call
    // this from a static initialiser.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests carry slashes in both names, such as "Sites/ProbeTest" and
    // "OneHeadRequestDecides/ErrorStatus". Left in, they would be taken for subfolders that do not
    // exist.
    for (char& c : name)
        if (c == '/') c = '_';
    fs::path path = TempFolder() / ("shell_" + name + "_" + tag + "_" + std::to_string(::getpid()));
    // Asking twice with one tag in the same test gives the same path, emptied again the second
    // time.
    fs::remove_all(path);
    return path.string();
}

int UnusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back in network byte
    // order. If either call fails, the result stays -1.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    // Bound but never listening, then closed: connecting to it is refused.
    ::close(fd);
    return port;
}

std::string EditedData(const std::string& tag,
                       const std::function<void(const std::string& file, nlohmann::ordered_json& reply)>& edit) {
    const fs::path folder = TempPath("data_" + tag);
    // TempPath leaves nothing at its path, and the copy below does not make missing parent
    // folders.
    fs::create_directories(folder);
    fs::copy(fs::path(SERVICE_DATA_DIR) / "images", folder / "images", fs::copy_options::recursive);
    for (const char* file : {"init.json", "more_app.json", "review.json", "log.json"}) {
        std::ifstream in(fs::path(SERVICE_DATA_DIR) / file);
        // ordered_json keeps the keys in the order of the file, so apart from layout the copy
        // differs only where edit changed it. A missing or malformed file makes parse throw.
        nlohmann::ordered_json reply = nlohmann::ordered_json::parse(in);
        edit(file, reply);
        std::ofstream(folder / file) << reply.dump(2);
    }
    return folder.string();
}

Standin::Standin(std::vector<std::string> switches, std::string dataDir) {
    // Each stand-in of a test writes its own record.
    static int made = 0;
    _record = TempPath("record" + std::to_string(++made)) + ".jsonl";
    std::vector<std::string> args = {"--port", "0", "--data", std::move(dataDir), "--record", _record};
    args.insert(args.end(), switches.begin(), switches.end());
    _child = std::make_unique<ServiceStandin::StandinChild>(args);
}

// The body of a destructor runs before the members are destroyed, so the transport is let go
// before _child is.
Standin::~Standin() {
    // The client keeps its connections open between requests, and the stand-in waits for open
    // connections to go idle before it ends: close ours first.
    Engine::Net::SetTransport(nullptr);
}

bool Standin::Started() const { return _child->Started(); }
std::string Standin::StartOutput() const { return _child->StartOutput(); }
int Standin::Port() const { return _child->Port(); }
std::string Standin::Base() const { return _child->Base(); }

std::vector<Recorded> Standin::Requests() const {
    std::vector<Recorded> out;
    // While no record file exists the stream fails to open and the list comes back empty, which a
    // test can use to show that nothing was sent.
    std::ifstream in(_record);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        nlohmann::json value = nlohmann::json::parse(line);
        Recorded r;
        r.method = value.at("method").get<std::string>();
        r.path = value.at("path").get<std::string>();
        // Only the content type may be absent and then reads as empty; a record without method,
        // path or fields makes at() throw.
        r.contentType = value.value("content_type", "");
        // Each field is a name and value pair in an array. Keeping a list and not a map preserves
        // repeated names and their order.
        for (const auto& field : value.at("fields")) r.fields.emplace_back(field.at(0), field.at(1));
        out.push_back(std::move(r));
    }
    return out;
}

int Standin::CountRequests(const std::string& path, const std::string& field, const std::string& value) const {
    int count = 0;
    for (const Recorded& r : Requests()) {
        if (r.path != path) continue;
        // Without a field name every request on the path counts, whatever value says. One matching
        // pair is enough, so a request that carries the same pair twice still counts once.
        if (field.empty() || std::any_of(r.fields.begin(), r.fields.end(),
                                         [&](const auto& f) { return f.first == field && f.second == value; }))
            ++count;
    }
    return count;
}

// SetUp does not call this; a test that needs scenes calls it for itself.
void ServiceTest::InstallSceneModules(const std::string& assetsDir) {
    Engine::Headless::HeadlessInput::Install();
    Engine::InstallRender();
    Engine::InstallUI();
    Engine::InstallTweens();
    Engine::InstallAssets(assetsDir);
    Engine::InstallContent();
    auto& registry = Engine::TypeRegistry::Instance();
    Engine::RegisterUITypes(registry);
    Engine::RegisterContentTypes(registry);
}

void ServiceTest::SetUp() {
    EngineTest::SetUp();
    Engine::InstallNet();
    // The reset goes before the two setters so that they have the last word on language and build
    // kind.
    Engine::Device::Reset();
    Engine::Device::SetSystemLanguage(Engine::ESystemLanguage::English);
    Engine::Device::SetDebugBuild(false);
    Engine::Android::InstallAndroidBridge();
    Engine::Android::JavaClassRegistry::Reset();
    Native::Desktop::DesktopPluginSettings plugin;
    plugin.versionCode = 13;
    Native::Desktop::DesktopPlugin::Install(plugin);
    Native::RegisterNativeTypes(Engine::TypeRegistry::Instance());
    RegisterServerTypes(Engine::TypeRegistry::Instance());
    // Kept in the fixture so that a test can get at the same settings file later.
    settingsPath = TempPath("settings") + ".db";
    Engine::InstallStorage(settingsPath);
    // Bytes that do not decode are reported by a null texture together with an error text.
    Engine::Net::SetPictureDecoder([](std::span<const uint8_t> bytes, std::string& error) {
        std::shared_ptr<Engine::Texture2D> texture = Engine::Texture2D::Decode(bytes);
        if (!texture) error = "not a picture";
        return texture;
    });
    UseService("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()));
}

// The store closes after the engine's own tear-down, so whatever still runs during that step finds
// it open.
void ServiceTest::TearDown() {
    EngineTest::TearDown();
    Engine::ShutdownStorage();
    Engine::Net::SetPictureDecoder(nullptr);
}

void ServiceTest::UseService(const std::string& base, double requestTimeout) {
    ServerManager::Configure({base, base, requestTimeout});
}

// The condition is checked before each frame and once after the last, so one that already holds
// costs no frame. With the default of 600 it may be called 601 times, so it must bear being
// repeated.
bool ServiceTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        StepFrames(1);
    }
    return done();
}

// Copies the texts, so the result stays as it is when later frames log more.
std::vector<std::string> ServiceTest::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : logs())
        if (line.type == Engine::ELogType::Error) out.push_back(line.text);
    return out;
}

}  // namespace Tovix::Module::Server::Testing
