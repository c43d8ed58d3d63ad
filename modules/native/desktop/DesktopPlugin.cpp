/*
 * Plays the Java side of the bridge on a desktop: it registers classes under the names the Android
 * code asks for, and their objects record each call and imitate its effect. Answers go back
 * through SendMessage, either at once or, when a delay is given, from a queue that a frame hook
 * empties. All objects share one state with the settings, the recorded calls and the queue, so new
 * settings also reach objects handed out earlier. Install must run before the manager is created,
 * as that is when the manager fetches its instances.
 */
#include "modules/native/desktop/DesktopPlugin.h"

#include <fstream>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/core/Time.h"
#include "engine/platform/device/AndroidBridge.h"
#include "engine/platform/device/Device.h"

namespace Tovix::Module::Native::Desktop {

namespace {

using Engine::Android::JavaArgs;
using Engine::Android::JavaObject;
using Engine::Android::JavaValue;

// Must equal the name of the object that NativeManager creates, or the answers reach nobody.
constexpr const char* RECEIVER = "AndroidManager";

// An answer that waits; due is a moment on the unscaled clock, in seconds, not a length of time.
struct Pending {
    double due;
    std::string method, text;
};

struct PluginState {
    DesktopPluginSettings settings;
    // What the intro video shows on a desktop: the maker's card over the whole screen.
    Engine::Ref<Engine::GameObject> titleCard;
    std::vector<std::string> calls;
    std::vector<std::string> pushes;
    std::vector<Pending> pending;
};

// Built on first use, so it is ready no matter which function asks first.
PluginState& State() {
    static PluginState s;
    return s;
}

// Writes an argument for the call record. An object appears as "activity" whatever it is, and an
// empty value as nothing.
std::string ArgText(const JavaValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* f = std::get_if<float>(&v)) return Engine::ToString(*f);
    if (std::holds_alternative<std::shared_ptr<JavaObject>>(v)) return "activity";
    return "";
}

// Gives lines such as "AdmobManager.init(activity, false)", with a comma before each argument but
// the first.
void Record(const std::string& cls, const std::string& method, const JavaArgs& args) {
    std::string line = cls + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + ArgText(args[i]);
    State().calls.push_back(line + ")");
}

std::string FirstText(const JavaArgs& args) { return args.empty() ? std::string() : ArgText(args[0]); }

// Without a delay the message is handed to SendMessage now. Otherwise it waits: asked at 10.0 with
// a delay of 1, it is due at 11.0. The unscaled clock keeps a paused or slowed game from holding
// it back.
void Answer(const std::string& method, const std::string& text, double afterSeconds = 0) {
    if (afterSeconds <= 0) {
        Engine::Android::SendMessage(RECEIVER, method, text);
    } else {
        State().pending.push_back({Engine::Time::unscaledTimeAsDouble() + afterSeconds, method, text});
    }
}

// Above everything the game draws, and blocking touches like the device's video player.
constexpr int TITLE_CARD_SORTING_ORDER = 32000;

void ShowTitleCard() {
    // A second request while the card is up keeps the one there, though its answer is still
    // queued.
    if (State().titleCard) return;
    Engine::GameObject* root = Engine::CreateUIObject("IntroVideo");
    // Keeps the card up if the game loads a scene while the "video" runs.
    Engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->renderMode = Engine::ERenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = TITLE_CARD_SORTING_ORDER;
    Engine::GameObject* backdrop = Engine::CreateUIObject("Backdrop", root->transform());
    Engine::EnsureRectTransform(backdrop)->ResetToFillParent();
    // The full-screen image is what catches touches; the title above it opts out of them.
    backdrop->AddComponent<Engine::Image>()->color = Engine::Color(0.12f, 0.47f, 0.71f, 1);
    Engine::GameObject* title = Engine::CreateUIObject("Title", root->transform());
    Engine::EnsureRectTransform(title)->ResetToFillParent();
    auto* text = title->AddComponent<Engine::Text>();
    text->text = "TOVIX";
    text->font = "mirafuBlack";
    text->fontSize = 96;
    text->alignment = Engine::ETextAnchor::MiddleCenter;
    text->raycastTarget = false;
    State().titleCard = root;
}

void HideTitleCard() {
    if (Engine::GameObject* card = State().titleCard.Get()) Engine::Destroy(card);
    // Cleared along with the destruction, so the next request builds a new card.
    State().titleCard = nullptr;
}

class Activity final : public JavaObject {
public:
    JavaValue Call(const std::string& method, const JavaArgs& args) override {
        Record("Activity", method, args);
        return {};
    }
};

class Util final : public JavaObject {
public:
    JavaValue Call(const std::string& method, const JavaArgs& args) override {
        Record("Util", method, args);
        auto& s = State().settings;
        if (method == "getVersion") return s.versionCode;
        if (method == "getContury") return std::string("US");
        if (method == "isWifiConnected") return true;
        if (method == "moreApp" || method == "showAppPage") {
            if (!args.empty()) Engine::Device::OpenURL(Engine::Format(s.storePageAddress, FirstText(args)));
        } else if (method == "openWebView" || method == "openWebAppView" || method == "showYoutube") {
            Engine::Device::OpenURL(FirstText(args));
        } else if (method == "setLocalPush") {
            const std::string json = FirstText(args);
            // Kept in memory whether or not a log file is set, so localPushes() works without one.
            State().pushes.push_back(json);
            if (!s.localPushLog.empty()) {
                // Opened in append mode for each notification, so earlier lines stay and the file
                // is closed again after every write. One line holds one JSON text.
                std::ofstream out(s.localPushLog, std::ios::app);
                if (out) {
                    out << json << '\n';
                } else {
                    Engine::Debug::LogError("Could not write local notifications to " + s.localPushLog);
                }
            }
        } else if (method == "showIntroVideo") {
            ShowTitleCard();
            // The call returns at once; the end of the video is reported after the set number of
            // seconds, and the card stays up until then.
            Answer("OnIntroVideoFinished", "", s.introVideoSeconds);
        }
        // Requests without a result, and names not handled above, give an empty value.
        return {};
    }
};

class AdmobManager final : public JavaObject {
public:
    JavaValue Call(const std::string& method, const JavaArgs& args) override {
        Record("AdmobManager", method, args);
        if (method == "init") {
            // This answer leads the manager to ask for a banner, which brings the addBanner branch
            // into play.
            Answer("OnInitAdmob", "");
        } else if (method == "addBanner") {
            if (State().settings.failBanner) {
                Answer("OnFailedAddBanner", "no fill");
            } else {
                // The height travels as text, in pixels, because messages carry strings.
                Answer("OnSuccessAddBanner", "150");
            }
        } else if (method == "showInterstitial") {
            // Opening is reported before closing, the order a shown advertisement would give.
            Answer("OpenInterstitial", "");
            Answer("ClosedInterstitial", "");
        }
        return {};
    }
};

// Mimics a Java class with a static getInstance. Each registered class owns one object, so
// repeated requests return the same one, and the static call itself is recorded under the given
// short name.
template <class T>
class Singleton final : public Engine::Android::JavaClassImpl {
public:
    explicit Singleton(const char* name) : _name(name) {}
    std::shared_ptr<T> instance = std::make_shared<T>();
    JavaValue CallStatic(const std::string& method, const JavaArgs& args) override {
        Record(_name, method, args);
        // Cast to the base because JavaValue holds objects as JavaObject pointers; ownership stays
        // shared with the member.
        if (method == "getInstance") return std::static_pointer_cast<JavaObject>(instance);
        return {};
    }
    JavaValue GetStatic(const std::string&) override { return {}; }

private:
    const char* _name;
};

class Player final : public Engine::Android::JavaClassImpl {
public:
    std::shared_ptr<Activity> activity = std::make_shared<Activity>();
    JavaValue CallStatic(const std::string&, const JavaArgs&) override { return {}; }
    // The activity is read from a static field, as on Android, and this read is not recorded in
    // calls().
    JavaValue GetStatic(const std::string& field) override {
        if (field == "currentActivity") return std::static_pointer_cast<JavaObject>(activity);
        return {};
    }
};

// Runs once per frame from the hook and sends the answers that have come due, in the order they
// were queued.
void SendDueAnswers() {
    auto& pending = State().pending;
    if (pending.empty()) return;
    const double now = Engine::Time::unscaledTimeAsDouble();
    for (size_t i = 0; i < pending.size();) {
        // The small tolerance lets an answer go out on the frame that reaches its time even when
        // summed frame times fall a hair short.
        if (pending[i].due <= now + 1e-9) {
            // The card goes before the message is sent, so listeners don't start the game behind
            // it.
            if (pending[i].method == "OnIntroVideoFinished") HideTitleCard();
            Engine::Android::SendMessage(RECEIVER, pending[i].method, pending[i].text);
            // Erasing moves the next entry into this place, so the index stays. With entries due
            // at 1.0 and 3.0 and the clock at 1.0, the first is sent and index 0 then holds the
            // second, which is stepped over.
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace

// May be called again: settings and classes are replaced, with new instances behind them, while
// managers already made keep their old ones.
void DesktopPlugin::Install(const DesktopPluginSettings& settings) {
    State().settings = settings;
    using Engine::Android::JavaClassRegistry;
    JavaClassRegistry::Register(Engine::Android::PLAYER_CLASS, std::make_shared<Player>());
    JavaClassRegistry::Register("com.tovix.plugin.Util", std::make_shared<Singleton<Util>>("Util"));
    JavaClassRegistry::Register("com.tovix.plugin.AdmobManager",
                                std::make_shared<Singleton<AdmobManager>>("AdmobManager"));
    // The check keeps a repeated install from adding a second hook.
    if (!Engine::FrameLoop::HasHook("desktop.plugin"))
        Engine::FrameLoop::AddHook(Engine::EFramePhase::Platform, Engine::HookPlace::PLUGIN_ANSWERS, "desktop.plugin",
                                   [] { SendDueAnswers(); });
    // Clears what a run has gathered but leaves the settings in place until the next Install.
    Engine::RegisterReset("desktop.plugin", [] {
        State().calls.clear();
        State().pushes.clear();
        State().pending.clear();
        State().titleCard = nullptr;
    });
}

// Refers to the live list, which grows with further calls and is emptied by a reset; copy it to
// keep a snapshot.
const std::vector<std::string>& DesktopPlugin::calls() { return State().calls; }
const std::vector<std::string>& DesktopPlugin::localPushes() { return State().pushes; }

}  // namespace Tovix::Module::Native::Desktop
