/*
 * Fetches pictures by address in two stages: a plain request, shared by routines asking at the
 * same time, finds out whether the address answers, then a texture request brings the picture.
 * CGetTexture does all the work and the other entry points only start it. Both tables can change
 * while a routine waits, so they are looked up afresh after each wait.
 */
#include "shell/utilities/WebTextureCache.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using Engine::Action;
using Engine::EWebResult;
using Engine::Texture2D;
using Engine::WebRequest;


WebTextureCache* WebTextureCache::Instance() {
    static const bool resetRegistered = [] {
        Engine::RegisterReset("shell.webtexturecache", [] { instance = nullptr; });
        return true;
    }();
    (void)resetRegistered;
    if (instance) return instance.Get();
    WebTextureCache* found = Engine::FindFirstObjectOfType<WebTextureCache>();
    if (!found) found = Engine::GameObject::Create("WebTextureCache")->AddComponent<WebTextureCache>();
    instance = found;
    return found;
}

void WebTextureCache::Awake() { Engine::DontDestroyOnLoad(gameObject()); }

Engine::Routine WebTextureCache::CGetTexture(std::string url, Action<bool, std::shared_ptr<Texture2D>> callback) {
    // The routine may run on another object; the cache going away must not leave it reading freed
    // tables.
    Engine::Ref<WebTextureCache> self(this);
    bool usedCache = true;
    if (!url.empty() && !textureCacheDict.contains(url)) {
        usedCache = false;
        int retries = RETRIES;
        bool reached = false;
        while (true) {
            --retries;
            // This reference points into the table and must not be used after the wait, when the
            // entry may be gone; probe keeps the request alive instead.
            std::shared_ptr<WebRequest>& pending = requestCacheDict[url];
            if (!pending) {
                pending = WebRequest::Get(url);
                pending->Send();
            }
            std::shared_ptr<WebRequest> probe = pending;
            co_await probe;
            if (!self) co_return;
            auto recorded = requestCacheDict.find(url);
            // Another waiter may have resumed first and recorded a new try; comparing with probe
            // keeps that newer request in the table.
            if (recorded != requestCacheDict.end() && recorded->second == probe) requestCacheDict.erase(recorded);
            if (probe->result() == EWebResult::Success) {
                reached = true;
                break;
            }
            // With RETRIES at 3 the counter reads 2, 1, 0, -1 after successive tries, so the
            // fourth failure ends the loop.
            if (retries < 0) break;
        }
        // Another routine may have stored the picture while this one waited.
        if (reached && !textureCacheDict.contains(url)) {
            std::shared_ptr<WebRequest> download = WebRequest::GetTexture(url);
            co_await download;
            if (!self) co_return;
            if (download->result() != EWebResult::Success) {
                Engine::Debug::Log(url + " : " + download->error());
            } else if (!download->texture()) {
                Engine::Debug::Log(url + " : no picture decoder is installed");
            } else {
                textureCacheDict[url] = download->texture();
            }
        }
    }
    auto stored = textureCacheDict.find(url);
    // A failure still calls back, with no picture.
    callback.Invoke(usedCache, stored != textureCacheDict.end() ? stored->second : nullptr);
}

void WebTextureCache::GetTexture(std::string url, Action<bool, std::shared_ptr<Texture2D>> callback) {
    StartCoroutine(CGetTexture(std::move(url), std::move(callback)));
}

void WebTextureCache::GetSprite(std::string url, Action<std::shared_ptr<Engine::Sprite>> callback) {
    Action<bool, std::shared_ptr<Texture2D>> made(this, [callback](bool, std::shared_ptr<Texture2D> texture) {
        callback.Invoke(texture ? Engine::Sprite::Create(std::move(texture)) : nullptr);
    });
    StartCoroutine(CGetTexture(std::move(url), std::move(made)));
}
