#pragma once

// Shared by the skeleton tests: fixture paths, a scene with skeletons on the headless clock, and a
// log of every notification a skeleton raises.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/testing/EngineTest.h"

namespace Engine::Testing {

inline std::string SkeletonFixture(const std::string& file) { return std::string(SKELETON_TESTDATA) + "/" + file; }

// Writes "frame kind name" lines for every notification of the skeleton it listens to, where name
// is the animation (or, for events, "animation:event"). Owns the listeners, so they die with it.
class NotificationLog : public Behaviour {
public:
    std::vector<std::string> lines;

    void Listen(SkeletonAnimation* sk) {
        AnimationState& st = sk->state();
        st.onStart.AddListener({this, [this](TrackEntry* e) { Note("start", e->animationName()); }});
        st.onInterrupt.AddListener({this, [this](TrackEntry* e) { Note("interrupt", e->animationName()); }});
        st.onEnd.AddListener({this, [this](TrackEntry* e) { Note("end", e->animationName()); }});
        st.onComplete.AddListener({this, [this](TrackEntry* e) { Note("complete", e->animationName()); }});
        st.onEvent.AddListener({this, [this](TrackEntry* e, const SkeletonEvent& ev) {
                                    Note("event", e->animationName() + ":" + std::string(ev.name()));
                                }});
    }
    void Note(const std::string& kind, const std::string& what) {
        lines.push_back(std::to_string(Time::frameCount()) + " " + kind + " " + what);
    }
    int Count(const std::string& kindAndName) const {
        int n = 0;
        for (const std::string& l : lines)
            if (l.substr(l.find(' ') + 1) == kindAndName) ++n;
        return n;
    }
};

class SkeletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallSkeletons();
        RegisterSkeletonTypes(TypeRegistry::Instance());
    }

    // A skeleton object showing a fixture file, with a log listening to it.
    SkeletonAnimation* MakeSkeleton(const std::string& file = "doctor.json", const std::string& name = "doctor") {
        GameObject* go = GameObject::Create(name);
        auto* sk = go->AddComponent<SkeletonAnimation>();
        sk->SetSkeletonDataAsset(SkeletonFixture(file));
        log = go->AddComponent<NotificationLog>();
        log->Listen(sk);
        return sk;
    }

    NotificationLog* log = nullptr;
};

}  // namespace Engine::Testing
