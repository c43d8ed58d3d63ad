#pragma once

// Shared by the lobby's tests: the sticker book's fixture (the lobby's board is the sticker
// store's first map) with the lobby's types, the lobby scene of the shipped assets, an app closed
// and started again, the pointer aimed at what the child sees, and the pieces of the lobby.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "hub/sticker_book/StickerBookTest.h"

class LobbyBoard;
class LobbyDoctorManager;
class LobbyGauge;
class LobbyManager;
class LobbyMiniGameManager;
class LobbyPatient;
class LobbyPatientManager;
class LobbyTelephone;
namespace Engine {
class GameObject;
}
namespace Tovix::Module::StickerBook::Scripts {
class StickerDataManager;
}

namespace LobbyTesting {

using Engine::Vector3;
using StageTesting::FRAME;

inline constexpr const char* LOBBY = "05.Lobby";
// The greeting: the doctor walks in for 1 s and speaks the greeting's clip.
inline constexpr double GREETING_CLIP = 2.8;

// The timed touches of the play script at `path`, each moved on by `start` (a game's own script,
// timed from its start, played from a later moment); its waits and what follows them are left to
// the caller.
std::string ScriptFrom(const std::string& path, double start);

class LobbyTest : public StickerBookTesting::StickerBookTest {
protected:
    void SetUp() override;

    // "05.Lobby", loaded and past its first frame; `beforeStart` runs on the loaded scene first.
    void OpenLobby(const std::function<void()>& beforeStart = [] {});
    // The app closed at this moment (what the frame has not saved is lost) and started again on
    // the same stored settings (UseSettingsFile), a fresh process: nothing but them is left.
    void Restart();
    // Until the scene of that name is the active one, at most `seconds`.
    bool StepUntilScene(const std::string& name, double seconds);

    // The side game the lobby has just opened from host `index` (0 window, 1 floor, 2 flower pot),
    // played by the game's own play script from now until its popup has closed; false if it does not.
    bool PlaySideGame(int index, double seconds = 80);

    // A tap where the object is on screen, one frame down, one frame up.
    void Tap(const Vector3& world);
    void TapFigure(const LobbyPatient* figure);

public:
    static LobbyManager* Manager();
    static LobbyPatientManager* Patients();
    static LobbyGauge* Gauge();
    static LobbyBoard* Board();
    static LobbyTelephone* Telephone();
    static LobbyDoctorManager* Doctors();
    static LobbyMiniGameManager* SideGames();
    static Tovix::Module::StickerBook::Scripts::StickerDataManager* Store();
    // By path from a root of the scene, hidden or not.
    static Engine::GameObject* Find(const std::string& path);
    static LobbyPatient* Figure(const std::string& name);
    // The figures on a seat (shown, not walking), by seat.
    static std::vector<LobbyPatient*> Seated();
    static bool BlockShown();
    static std::string ActiveScene();
    // Stored integers, as the lobby reads them.
    static int Stored(const std::string& key);
    static void Store(const std::string& key, int value);
};

}  // namespace LobbyTesting
