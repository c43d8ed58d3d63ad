#pragma once

// Shared by the tests of the intro, the drug room and the side games: the stage fixture with every
// type those scenes use, a shipped scene loaded and past its first frame, a stand-in for the lobby
// they lead to, the player's pointer in world units, and what a scene's objects show.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Vector3.h"
#include "stage/common/StageTest.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace HubTesting {

using Engine::Vector3;

// The scene a finished intro, drug room or side game goes to, built in code: a camera, an event
// system and an object of this name.
inline constexpr const char* LOBBY_STAND_IN = "LobbyStandIn";

class HubSceneTest : public StageTesting::StageTest {
protected:
    void SetUp() override;

    // A scene of the shipped assets, loaded and past its first frame; `beforeStart` runs on the
    // loaded scene before that frame.
    void Open(
        const std::string& scene, const std::function<void()>& beforeStart = [] {});
    static std::string ActiveScene();

    // An object of the active scene by its path from a root ("Stage01/Items0/Slot1/1"), shown
    // or not; a failure when there is none.
    static Engine::GameObject* Object(const std::string& path);
    static Engine::Transform* At(const std::string& path);
    // The first component of that type in the active scene, shown or not.
    template <class T>
    static T* Find() {
        return StageTesting::FindInScene<T>();
    }

    // The pointer, one frame per call.
    void Press(const Vector3& at);
    void MoveTo(const Vector3& to);
    void Release(const Vector3& at);
    // Press, hold `hold` seconds, move in `steps` frames, release, then `settle` seconds.
    void Drag(const Vector3& from, const Vector3& to, double hold = 0.1, int steps = 8, double settle = 0.5);
    // The same from an object's current place.
    void DragObject(const std::string& path, const Vector3& to, double settle = 0.5);
    void Tap(const Vector3& at);
    // While held: to `to` in frames of at most 0.15 units each; `pointer` follows.
    void Glide(Vector3& pointer, const Vector3& to);

    // Steps frames until `done`, at most `frames` of them; whether it came.
    bool StepUntil(const std::function<bool()>& done, int frames);
    // The object's touch target is on and the object shown.
    static bool Touchable(const std::string& path);

    // The narration lines and other localized clips the scenes play, as the language bundle has them.
    void PutNarrationsInBundle();
};

}  // namespace HubTesting
