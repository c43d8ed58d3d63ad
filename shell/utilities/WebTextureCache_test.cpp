#include "shell/utilities/WebTextureCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "shell/server/ServiceTest.h"
#include "shell/utilities/UtilitiesTypes.h"

namespace {

using Engine::Action;
using Engine::Texture2D;
using Tovix::Module::Server::Testing::Recorded;
using Tovix::Module::Server::Testing::Standin;

// Collects what one ask delivers. The callback writes through a plain pointer to this object, so a
// Delivery must stay in place until its answer has come or the test ends. Counting the calls lets
// a test notice a second answer.
struct Delivery {
    int calls = 0;
    bool usedCache = false;
    std::shared_ptr<Texture2D> texture;

    Action<bool, std::shared_ptr<Texture2D>> Callback() {
        return Action<bool, std::shared_ptr<Texture2D>>::Unowned([this](bool cached, std::shared_ptr<Texture2D> t) {
            ++calls;
            usedCache = cached;
            texture = std::move(t);
        });
    }
};

class WebTextureCacheTest : public Tovix::Module::Server::Testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        RegisterUtilitiesTypes(Engine::TypeRegistry::Instance());
    }
    WebTextureCache& Cache() { return *WebTextureCache::Instance(); }
    static int Gets(const Standin& standin, const std::string& path) {
        int n = 0;
        for (const Recorded& r : standin.Requests()) n += r.method == "GET" && r.path == path;
        return n;
    }
};

TEST_F(WebTextureCacheTest, ASecondAskAfterCachingDownloadsNothing) {
    Standin standin;
    ASSERT_TRUE(standin.Started());
    const std::string url = standin.Base() + "/images/app_2.png";

    Delivery first;
    Cache().GetTexture(url, first.Callback());
    ASSERT_TRUE(StepUntil([&] { return first.calls > 0; }));
    EXPECT_FALSE(first.usedCache);
    ASSERT_TRUE(first.texture);
    EXPECT_EQ(first.texture->width(), 128);
    // One reachability request, one download.
    EXPECT_EQ(Gets(standin, "/images/app_2.png"), 2);

    Delivery second;
    Cache().GetTexture(url, second.Callback());
    // With the picture cached the routine never waits, so it has called back before GetTexture
    // returns.
    EXPECT_EQ(second.calls, 1) << "a cached picture is answered at once";
    EXPECT_TRUE(second.usedCache);
    EXPECT_EQ(second.texture, first.texture);
    StepFrames(10);
    EXPECT_EQ(Gets(standin, "/images/app_2.png"), 2);
    EXPECT_TRUE(Cache().requestCacheDict.empty());
}

TEST_F(WebTextureCacheTest, ConcurrentAsksShareTheReachabilityRequestAndEachDownloads) {
    Standin standin;
    ASSERT_TRUE(standin.Started());
    const std::string url = standin.Base() + "/images/popup_1.png";
    Delivery asks[3];
    for (Delivery& d : asks) Cache().GetTexture(url, d.Callback());
    // The first ask records its request and waits; the other two find it in the table and wait on
    // the same one.
    ASSERT_EQ(Cache().requestCacheDict.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return asks[0].calls && asks[1].calls && asks[2].calls; }));

    // All three resume on the same answer, before any download has finished, so none finds the
    // picture stored and each fetches it: one shared request plus three downloads makes 4.
    EXPECT_EQ(Gets(standin, "/images/popup_1.png"), 1 + 3);
    for (const Delivery& d : asks) {
        EXPECT_EQ(d.calls, 1);
        EXPECT_FALSE(d.usedCache);
        EXPECT_TRUE(d.texture);
    }
    // One picture is kept per address, however many downloads brought it.
    EXPECT_EQ(Cache().textureCacheDict.size(), 1u);
    EXPECT_TRUE(Cache().requestCacheDict.empty());
}

TEST_F(WebTextureCacheTest, DifferentAddressesAreKeptApart) {
    Standin standin;
    ASSERT_TRUE(standin.Started());
    Delivery small, wide;
    Cache().GetTexture(standin.Base() + "/images/app_1.png", small.Callback());
    Cache().GetTexture(standin.Base() + "/images/banner_2.png", wide.Callback());
    ASSERT_TRUE(StepUntil([&] { return small.calls && wide.calls; }));
    ASSERT_TRUE(small.texture && wide.texture);
    // The two widths differ, so a mix-up between the addresses would show.
    EXPECT_EQ(small.texture->width(), 128);
    EXPECT_EQ(wide.texture->width(), 744);
    EXPECT_EQ(Cache().textureCacheDict.size(), 2u);
}

struct UnreachableCase {
    const char* name;
    // None: nothing listens.
    std::optional<std::vector<std::string>> switches;
    const char* path;
    // Requests the stand-in sees.
    int gets;
    friend void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }
};

// Four GETs are the first try plus RETRIES, which is 3. No download is added, because the routine
// goes on to that stage only after a successful reachability request. The refused connection never
// gets as far as a recorded request.
const UnreachableCase UNREACHABLE_CASES[] = {
    {"MissingPicture", std::vector<std::string>{}, "/images/missing.png", 4},
    {"ServerErrorStatus", std::vector<std::string>{"--fault-on", "get", "--status", "500"}, "/images/app_1.png", 4},
    {"RefusedConnection", std::nullopt, "/images/app_1.png", 0},
};

class UnreachableTest : public WebTextureCacheTest, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableTest, IsTriedFourTimesThenAnsweredWithNothingAndNotCached) {
    const UnreachableCase& c = GetParam();
    std::optional<Standin> standin;
    std::string base = "http://127.0.0.1:" + std::to_string(Tovix::Module::Server::Testing::UnusedLoopbackPort());
    if (c.switches) {
        standin.emplace(*c.switches);
        ASSERT_TRUE(standin->Started());
        base = standin->Base();
    }
    Delivery d;
    Cache().GetTexture(base + c.path, d.Callback());
    ASSERT_TRUE(StepUntil([&] { return d.calls > 0; }));
    // Further frames would bring out a second callback or a late log line.
    StepFrames(5);
    EXPECT_EQ(d.calls, 1);
    EXPECT_FALSE(d.usedCache);
    EXPECT_FALSE(d.texture);
    EXPECT_TRUE(Cache().textureCacheDict.empty());
    EXPECT_TRUE(Cache().requestCacheDict.empty());
    if (standin) {
        EXPECT_EQ(Gets(*standin, c.path), c.gets);
    }
    // Only a failed download is worth a log line; an unreachable address is not.
    EXPECT_TRUE(logs().empty()) << logs()[0].text;
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Addresses, UnreachableTest, ::testing::ValuesIn(UNREACHABLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The page answers the reachability request, so this failure happens in the download stage, which
// is the one that logs.
TEST_F(WebTextureCacheTest, APageThatIsNoPictureIsLoggedAndNotCached) {
    Standin standin;
    ASSERT_TRUE(standin.Started());
    const std::string url = standin.Base() + "/pages/event.html";
    Delivery d;
    Cache().GetTexture(url, d.Callback());
    ASSERT_TRUE(StepUntil([&] { return d.calls > 0; }));
    EXPECT_FALSE(d.texture);
    EXPECT_TRUE(LoggedContaining(url + " : ")) << "the failed download names its address";
    EXPECT_TRUE(Cache().textureCacheDict.empty());

    // Not cached, so the next ask fetches again.
    Delivery again;
    Cache().GetTexture(url, again.Callback());
    ASSERT_TRUE(StepUntil([&] { return again.calls > 0; }));
    // Two asks at two GETs each: nothing from the first was kept, neither the picture nor the
    // reachability answer.
    EXPECT_EQ(Gets(standin, "/pages/event.html"), 4);
}

TEST_F(WebTextureCacheTest, EmptyAddressIsAnsweredAtOnceFromTheCache) {
    // An empty address skips both request stages, so the answer is there when the call returns. It
    // counts as cached although no picture comes with it.
    Delivery d;
    Cache().GetTexture("", d.Callback());
    EXPECT_EQ(d.calls, 1);
    EXPECT_TRUE(d.usedCache);
    EXPECT_FALSE(d.texture);

    int sprites = 0;
    // Starts as true so that the false expected below must have been written by the callback.
    bool gotSprite = true;
    Cache().GetSprite("", Action<std::shared_ptr<Engine::Sprite>>::Unowned([&](std::shared_ptr<Engine::Sprite> s) {
                          ++sprites;
                          gotSprite = s != nullptr;
                      }));
    EXPECT_EQ(sprites, 1);
    EXPECT_FALSE(gotSprite);
}

TEST_F(WebTextureCacheTest, SpritesAreNewEachTimeOverTheSamePicture) {
    Standin standin;
    ASSERT_TRUE(standin.Started());
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    // One action serves both asks; it holds the vector by reference, so the vector is declared
    // first and outlives both.
    auto keep = Action<std::shared_ptr<Engine::Sprite>>::Unowned(
        [&](std::shared_ptr<Engine::Sprite> s) { sprites.push_back(std::move(s)); });
    Cache().GetSprite(standin.Base() + "/images/youtube.png", keep);
    ASSERT_TRUE(StepUntil([&] { return sprites.size() == 1; }));
    Cache().GetSprite(standin.Base() + "/images/youtube.png", keep);
    // The second picture comes from the cache, so its sprite is delivered without stepping a
    // frame.
    ASSERT_EQ(sprites.size(), 2u);
    ASSERT_TRUE(sprites[0] && sprites[1]);
    EXPECT_NE(sprites[0], sprites[1]);
    // Each ask wraps the picture in a sprite of its own, but the texture underneath is the single
    // cached one.
    EXPECT_EQ(sprites[0]->texture(), sprites[1]->texture());
    EXPECT_FLOAT_EQ(sprites[0]->normalizedPivot().x, 0.5f);
    EXPECT_FLOAT_EQ(sprites[0]->normalizedPivot().y, 0.5f);
    EXPECT_FLOAT_EQ(sprites[0]->rect().width, 128);
}

TEST_F(WebTextureCacheTest, WithoutOneTheCacheMakesItsOwnObjectThatOutlivesScenes) {
    // An empty scene: whatever remains after it loads has survived the change by itself.
    Engine::SceneManager::RegisterScene("Home", [] {});
    WebTextureCache* cache = WebTextureCache::Instance();
    EXPECT_EQ(cache->gameObject()->name(), "WebTextureCache");
    EXPECT_EQ(WebTextureCache::Instance(), cache);
    Engine::SceneManager::LoadScene("Home");
    StepFrames(2);
    EXPECT_EQ(WebTextureCache::Instance(), cache);
    EXPECT_EQ(cache->gameObject()->scene(), Engine::SceneManager::GetPersistentScene());
}

TEST_F(WebTextureCacheTest, OnePlacedInTheSceneIsTheCache) {
    Engine::SceneManager::RegisterScene("Splash", [] {
        Engine::GameObject* root = Engine::GameObject::Create("Services");
        // The cache sits on a child object, so the search has to reach below the scene's roots.
        Engine::GameObject::Create("Pictures", root->transform())->AddComponent<WebTextureCache>();
    });
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Splash"));
    WebTextureCache* cache = WebTextureCache::Instance();
    EXPECT_EQ(cache->gameObject()->name(), "Pictures");
    // Awake marked the object while the scene was loading, before Instance was asked for it.
    EXPECT_TRUE(cache->gameObject()->dontDestroyOnLoad());
}

}  // namespace
