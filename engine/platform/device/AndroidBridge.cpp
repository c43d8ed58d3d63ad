/*
 * Carries calls from the game to Java classes and messages from the Java side back to scene
 * objects. A class handle looks up its implementation by name in a process-wide map and forwards
 * calls to it, or gives empty results when there is none. Messages take the other way: SendMessage
 * only queues, and the frame hook drains the queue, finding a root object by name and then a
 * registered method on its components. The reset registered here empties the queue alone; the
 * class map has its own Reset.
 */
#include "engine/platform/device/AndroidBridge.h"

#include <deque>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerCall.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace Engine::Android {

namespace {
std::map<std::string, std::shared_ptr<JavaClassImpl>>& Classes() {
    static std::map<std::string, std::shared_ptr<JavaClassImpl>> classes;
    return classes;
}

struct Message {
    std::string object, method, text;
};
std::deque<Message>& Queue() {
    static std::deque<Message> queue;
    return queue;
}

GameObject* FindRoot(const std::string& name) {
    // The active scene comes first, so its object wins over one of the same name in the persistent
    // scene.
    for (Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            if (root->name() == name && !root->IsDestroyed()) return root;
    }
    return nullptr;
}

void Deliver(const Message& m) {
    GameObject* target = FindRoot(m.object);
    if (!target) {
        Debug::LogWarning("Message '" + m.method + "' for '" + m.object + "' dropped: no such object.");
        return;
    }
    const auto& registry = TypeRegistry::Instance();
    // The first component with a matching method takes the message and later ones do not hear it.
    // Within a component the form taking a text is preferred; the form without parameters is
    // called with the text left out.
    for (int i = 0; i < target->componentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        const TypeInfo* type = registry.TypeOf(*c);
        if (!type) continue;
        if (const MethodInfo* method = type->FindMethod(m.method, typeid(std::string))) {
            // A method that throws is logged by CallHandler, so the messages behind it are still
            // delivered.
            CallHandler(c, m.method, [&] { method->invoke(*c, &m.text); });
            return;
        }
        if (const MethodInfo* method = type->FindMethod(m.method, typeid(void))) {
            CallHandler(c, m.method, [&] { method->invoke(*c, nullptr); });
            return;
        }
    }
    Debug::LogWarning("Message '" + m.method + "' for '" + m.object + "' dropped: no receiver.");
}
}  // namespace

void JavaClassRegistry::Register(const std::string& className, std::shared_ptr<JavaClassImpl> impl) {
    Classes()[className] = std::move(impl);
}

JavaClassImpl* JavaClassRegistry::Find(const std::string& className) {
    auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second.get();
}

void JavaClassRegistry::Reset() { Classes().clear(); }

// The lookup happens once, so a class registered later is not seen by this handle. The handle does
// not own the implementation; the registry entry has to outlive its use. _className is declared
// before _impl, so the lookup reads the filled member, not the moved-from parameter.
AndroidJavaClass::AndroidJavaClass(std::string className)
    : _className(std::move(className)), _impl(JavaClassRegistry::Find(_className)) {}

JavaValue AndroidJavaClass::CallStatic(const std::string& method, const JavaArgs& args) const {
    return _impl ? _impl->CallStatic(method, args) : JavaValue{};
}

std::shared_ptr<JavaObject> AndroidJavaClass::CallStaticObject(const std::string& method, const JavaArgs& args) const {
    JavaValue v = CallStatic(method, args);
    if (auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v)) return *o;
    return nullptr;
}

std::shared_ptr<JavaObject> AndroidJavaClass::GetStaticObject(const std::string& field) const {
    if (!_impl) return nullptr;
    JavaValue v = _impl->GetStatic(field);
    if (auto* o = std::get_if<std::shared_ptr<JavaObject>>(&v)) return *o;
    return nullptr;
}

int AsInt(const JavaValue& v, int fallback) {
    // The stored type must match exactly, with no conversion: a float 13.0 or a bool true reads as
    // the fallback.
    if (auto* i = std::get_if<int>(&v)) return *i;
    return fallback;
}

bool AsBool(const JavaValue& v, bool fallback) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return fallback;
}

std::string AsString(const JavaValue& v, const std::string& fallback) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return fallback;
}

void SendMessage(const std::string& objectName, const std::string& methodName, const std::string& text) {
    Queue().push_back({objectName, methodName, text});
}

void DeliverMessages() {
    // Messages sent while delivering wait for the next frame.
    size_t n = Queue().size();
    // The count is taken up front: with two messages queued and the first handler sending a third,
    // the loop ends with the third still waiting. The empty check covers a handler that clears the
    // queue.
    while (n-- > 0 && !Queue().empty()) {
        // Moved out and popped before delivery, so the message stays valid even if its handler
        // empties the queue.
        Message m = std::move(Queue().front());
        Queue().pop_front();
        Deliver(m);
    }
}

int PendingMessageCount() { return static_cast<int>(Queue().size()); }

void InstallAndroidBridge() {
    // Makes repeated installs harmless; a second hook is not added.
    if (FrameLoop::HasHook("android.messages")) return;
    FrameLoop::AddHook(EFramePhase::Platform, HookPlace::PLUGIN_MESSAGES, "android.messages",
                       [] { DeliverMessages(); });
    RegisterReset("android.messages", [] { Queue().clear(); });
}

}  // namespace Engine::Android
