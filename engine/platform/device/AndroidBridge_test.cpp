/*
 * Checks both directions of the bridge without a device. Messages are sent to a registered
 * Receiver component and looked at before and after a frame is stepped, which shows the queueing,
 * the choice of target and the handling of a throwing method. Calls go through fake Java classes
 * put in the registry, which record what reached them and answer one method with a number and the
 * rest with nothing.
 */
#include "engine/platform/device/AndroidBridge.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace Sample {
// Has one method for each case of delivery: taking the text, taking nothing, and throwing.
class Receiver : public Behaviour {
public:
    std::vector<std::string> heard;
    void OnText(const std::string& t) { heard.push_back("text:" + t); }
    void OnPlain() { heard.push_back("plain"); }
    void OnBroken(const std::string& t) { throw std::runtime_error("cannot read " + t); }
};
}  // namespace Sample

namespace {

using namespace Engine::Android;

class FakeUtil : public JavaObject {
public:
    std::vector<std::string> calls;
    JavaValue Call(const std::string& method, const JavaArgs& args) override {
        // Records the call with its first argument only: moreApp with "pkg" becomes
        // "moreApp(pkg)", and a call without arguments "getVersion()".
        calls.push_back(method + "(" + (args.empty() ? "" : AsString(args[0])) + ")");
        if (method == "getVersion") return 13;
        return {};
    }
};

class FakeUtilClass : public JavaClassImpl {
public:
    std::shared_ptr<FakeUtil> instance = std::make_shared<FakeUtil>();
    JavaValue CallStatic(const std::string& method, const JavaArgs&) override {
        // Cast to the base pointer because that is the type the JavaValue variant holds and
        // CallStaticObject asks for.
        if (method == "getInstance") return std::static_pointer_cast<JavaObject>(instance);
        return {};
    }
    JavaValue GetStatic(const std::string&) override { return {}; }
};

class AndroidBridgeTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallAndroidBridge();
        // The class map is static and outlives a test, and the bridge's own reset does not clear
        // it, so classes from an earlier test are removed here.
        JavaClassRegistry::Reset();
        // Delivery finds methods through the type registry only; without this registration the
        // messages would be dropped as having no receiver.
        TypeRegistry::Instance()
            .Register<Sample::Receiver>("Receiver")
            .Base<Behaviour>()
            .Method("OnText", &Sample::Receiver::OnText)
            .Method("OnPlain", &Sample::Receiver::OnPlain)
            .Method("OnBroken", &Sample::Receiver::OnBroken);
    }
};

TEST_F(AndroidBridgeTest, MessagesArriveNextFrameInOrderAtTheFirstRootOfThatName) {
    auto* first = GameObject::Create("AndroidManager")->AddComponent<Sample::Receiver>();
    auto* second = GameObject::Create("AndroidManager")->AddComponent<Sample::Receiver>();
    SendMessage("AndroidManager", "OnText", "150");
    SendMessage("AndroidManager", "OnPlain", "");
    SendMessage("Nobody", "OnText", "x");
    EXPECT_TRUE(first->heard.empty()) << "never inside the sending call";
    StepFrames(1);
    // "plain" shows the fallback to a method without parameters, and the order shows that the
    // queue is first in, first out.
    EXPECT_EQ(first->heard, (std::vector<std::string>{"text:150", "plain"}));
    EXPECT_TRUE(second->heard.empty());
    EXPECT_TRUE(Logged("Message 'OnText' for 'Nobody' dropped: no such object."));
}

TEST_F(AndroidBridgeTest, AMessageWhoseReceiverThrowsIsLoggedAndTheNextOneArrives) {
    auto* receiver = GameObject::Create("AndroidManager")->AddComponent<Sample::Receiver>();
    SendMessage("AndroidManager", "OnBroken", "42px");
    SendMessage("AndroidManager", "OnText", "after");
    StepFrames(1);
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"text:after"}));
    // Exactly one error: the broken call is logged once, and the message after it adds none.
    ASSERT_EQ(CountLogged(ELogType::Error), 1);
    EXPECT_EQ(logs().back().text, "Receiver.OnBroken on 'AndroidManager' threw: cannot read 42px");
}

TEST_F(AndroidBridgeTest, UnknownClassesYieldNoObjectAndRegisteredOnesAnswer) {
    EXPECT_FALSE(AndroidJavaClass("com.example.Missing").exists());
    EXPECT_EQ(AndroidJavaClass("com.example.Missing").CallStaticObject("getInstance"), nullptr);
    auto util = std::make_shared<FakeUtilClass>();
    JavaClassRegistry::Register("com.tovix.plugin.Util", util);
    auto obj = AndroidJavaClass("com.tovix.plugin.Util").CallStaticObject("getInstance");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(AsInt(obj->Call("getVersion", {})), 13);
    // The fake returns an empty value here. The fallback is -1 and not the default 0, so the check
    // proves that the passed fallback is the one used.
    EXPECT_EQ(AsInt(obj->Call("moreApp", {std::string("pkg")}), -1), -1) << "no result reads as the fallback";
    EXPECT_EQ(util->instance->calls, (std::vector<std::string>{"getVersion()", "moreApp(pkg)"}));
}

}  // namespace
}  // namespace Engine
