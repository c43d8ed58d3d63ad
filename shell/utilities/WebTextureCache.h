#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {
class Sprite;
class Texture2D;
class WebRequest;
}  // namespace Engine

// Every picture named by address that this process has downloaded, kept until the process ends.
// Routines asking for the same address at the same time share one reachability request; each of
// them whose picture is still missing when it is answered then downloads the picture itself.
class WebTextureCache : public Engine::Behaviour {
public:
    // The cache: the registered one, else the first one in the loaded scenes, else a new object
    // "WebTextureCache".
    static WebTextureCache* Instance();

    // From the moment it comes alive it survives scene loads.
    void Awake() override;

    // Delivers the picture at url: callback(usedCache, picture). usedCache is true when nothing
    // had to be fetched (an empty address or a cached picture); the picture is none when it
    // could not be had. Runs on whichever behaviour starts it.
    Engine::Routine CGetTexture(std::string url, Engine::Action<bool, std::shared_ptr<Engine::Texture2D>> callback);
    // CGetTexture on the cache's own object.
    void GetTexture(std::string url, Engine::Action<bool, std::shared_ptr<Engine::Texture2D>> callback);
    // A new sprite over the whole picture, pivot at the centre; none when no picture came.
    void GetSprite(std::string url, Engine::Action<std::shared_ptr<Engine::Sprite>> callback);

    std::map<std::string, std::shared_ptr<Engine::Texture2D>> textureCacheDict;
    // The reachability request pending for an address.
    std::map<std::string, std::shared_ptr<Engine::WebRequest>> requestCacheDict;

    // Tries of an unreachable address after the first.
    static constexpr int RETRIES = 3;

private:
    static inline Engine::Ref<WebTextureCache> instance;
};
