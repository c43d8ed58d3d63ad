#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Engine::Android {

class JavaObject;

// A value crossing the call layer: nothing, a bool, an int, a float, a text or an object.
using JavaValue = std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<JavaObject>>;
using JavaArgs = std::vector<JavaValue>;

// An object on the Java side (or what stands in for one off the device).
class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual JavaValue Call(const std::string& method, const JavaArgs& args) = 0;
};

// A Java class: static calls and static fields.
class JavaClassImpl {
public:
    virtual ~JavaClassImpl() = default;
    virtual JavaValue CallStatic(const std::string& method, const JavaArgs& args) = 0;
    virtual JavaValue GetStatic(const std::string& field) = 0;
};

// The engine's own player class; its static "currentActivity" is the app's activity.
inline constexpr const char* PLAYER_CLASS = "com.tovix.engine.Player";

// Java classes known to the call layer. On the desktop and headless, stand-ins register the
// classes they play; any other class yields no object, so calls on it do nothing.
class JavaClassRegistry {
public:
    static void Register(const std::string& className, std::shared_ptr<JavaClassImpl> impl);
    static JavaClassImpl* Find(const std::string& className);
    static void Reset();
};

// Handle to a Java class, as game code sees it.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);
    bool exists() const { return _impl != nullptr; }
    JavaValue CallStatic(const std::string& method, const JavaArgs& args = {}) const;
    // An object result of a static call, or none.
    std::shared_ptr<JavaObject> CallStaticObject(const std::string& method, const JavaArgs& args = {}) const;
    std::shared_ptr<JavaObject> GetStaticObject(const std::string& field) const;

private:
    std::string _className;
    JavaClassImpl* _impl;
};

// Typed reads of a call's result; a missing or differently typed result reads as the fallback.
int AsInt(const JavaValue& v, int fallback = 0);
bool AsBool(const JavaValue& v, bool fallback = false);
std::string AsString(const JavaValue& v, const std::string& fallback = "");

// Messages from the Java side to a named scene object: queued, and delivered at the start of the
// next frame, in arrival order, to the method registered (as taking one text) on a component
// of the first root object with that name. Unknown objects or methods are logged and dropped.
void SendMessage(const std::string& objectName, const std::string& methodName, const std::string& text);
// Delivers the queued messages (the frame loop's platform phase does this).
void DeliverMessages();
int PendingMessageCount();

// Installs message delivery in the frame loop and the resets.
void InstallAndroidBridge();

}  // namespace Engine::Android
