#pragma once

// Shared by the tests of the openings and endings: a two-stage cure scene of a fixture file,
// played for any cure and patients, with journals of the stages entered and the scene moves
// asked, and the scene's objects found by path whether shown or not.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "stage/common/UISetter.h"
#include "stage/tools/PropsTest.h"

namespace OpeningTesting {

class CureSceneTest : public StageTesting::PropsTest {
protected:
    struct Entered {
        int index;
        double at;
    };
    struct Move {
        std::string scene;
        UISetter::ScreenEffectType type;
        double at;
    };

    void SetUp() override;

    // The fixture `file` of stage/opening/testdata with the cure's name and its two patients in
    // place of {cure}, {pati0} and {pati1}, loaded as the active scene.
    bool LoadCure(const std::string& file, const std::string& cure, const std::string& pati0, const std::string& pati1);
    // "Root/Child/..." in the active scene, shown or hidden.
    static Engine::GameObject* Find(const std::string& path);
    template <class T>
    static T* Get(const std::string& path) {
        Engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static bool Shown(const std::string& path);
    // The animation on track 0 of the skeleton at `path`.
    static std::string Playing(const std::string& path);

    // The first start of `key`, -1 before it has started.
    double FirstStart(const std::string& key) const;
    // Steps until `done` holds, at most `seconds` more; false when it never did.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    bool StepUntilStarted(const std::string& key, double seconds);

    std::vector<Entered> entered;
    std::vector<Move> moves;
};

// Within a frame and a half: events that a chain of zero-delay calls may push to the next frame.
::testing::AssertionResult Near(double got, double want);

}  // namespace OpeningTesting
