#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
class TypeRegistry;
}  // namespace Engine

// Stand-ins for the scenes the lobby leads to that the game does not have yet (cures, the
// ambulance run, the drug room), so the lobby's loop stays whole while they are being built: one
// scene made from one prefab, named after the missing scene, that pays what the real scene would
// and goes on where the real one would.
namespace LobbyPlaceholders {

inline constexpr const char* PREFAB = "Lobby/Placeholder";
inline constexpr float SHOW_SECONDS = 2;

// Whether `scene` is a scene the lobby leads to.
bool IsLobbyDestination(const std::string& scene);
// Registers the stand-in under that name, unless the game has such a scene or it is not one the
// lobby leads to. True when the scene exists afterwards.
bool Provide(const std::string& scene);
// Registers the stand-in under that name whether or not the game has such a scene: for runs that
// have the lobby without the scenes it leads to.
void StandIn(const std::string& scene);
// Provides every missing destination as the owner's scene is left.
void ProvideOnLeaving(Engine::Behaviour* owner);

}  // namespace LobbyPlaceholders

// The stand-in's controller: names the missing scene, then does what its ending would.
class PlaceholderScene : public Engine::Behaviour {
public:
    static constexpr const char* CAPTION_FORMAT = "{0}\nstill being built: the patient is cured for now";
    static constexpr int32_t CURE_EXP = 5;
    static constexpr int32_t EMERGENCY_EXP = 7;
    static constexpr int32_t DRUG_ROOM_EXP = 2;

    std::string sceneName;
    Engine::Ref<Engine::Text> label;

    void Start() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Finish();
};
