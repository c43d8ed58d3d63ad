// The hand templates and their sample scene: each template builds with its pictures and spots,
// and in the scene every hand moves as its kind does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tweens.h"
#include "modules/hands_guide/HandsGuideAllSide.h"
#include "modules/hands_guide/HandsGuideCircle.h"
#include "modules/hands_guide/HandsGuideDrag.h"
#include "modules/hands_guide/HandsGuideDragTwoSide.h"
#include "modules/hands_guide/HandsGuideHold.h"
#include "modules/hands_guide/HandsGuideTouch.h"
#include "modules/hands_guide/HandsGuideTypes.h"
#include "modules/resolution/ResolutionTypes.h"

namespace Tovix::Module::HandsGuide::Scripts {
namespace {

using Engine::GameObject;

// Installs rendering, tweens, content and the asset directory, then registers the types, so that
// templates and the scene can be loaded from real asset data. Tests need this finished before
// their first load.
class HandsGuideSampleTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::InstallRender();
        Engine::InstallTweens();
        Engine::InstallContent();
        Engine::InstallAssets(HOSPITAL_ASSETS_DIR);
        Engine::InstallContent();
        auto& registry = Engine::TypeRegistry::Instance();
        Engine::RegisterContentTypes(registry);
        RegisterHandsGuideTypes(registry);
        Resolution::RegisterResolutionTypes(registry);
    }
};

// Pairs a template's resource path with a check for the guide it must carry. The path also serves
// as the printed name of the case.
struct TemplateCase {
    const char* path;
    bool (*hasGuide)(GameObject*);
    friend void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.path; }
};

// Instantiated per guide kind, it yields a plain function pointer that the table can store.
template <class G>
bool Has(GameObject* go) {
    return go->GetComponent<G>() != nullptr;
}

const TemplateCase TEMPLATES[] = {
    {"Prefabs/HandsGuide/HandsGuideTouch", Has<HandsGuideTouch>},
    {"Prefabs/HandsGuide/HandsGuideHold", Has<HandsGuideHold>},
    {"Prefabs/HandsGuide/HandsGuideDrag", Has<HandsGuideDrag>},
    {"Prefabs/HandsGuide/HandsGuideDragTwoSide", Has<HandsGuideDragTwoSide>},
    {"Prefabs/HandsGuide/HandsGuideCircle", Has<HandsGuideCircle>},
    {"Prefabs/HandsGuide/HandsGuideAllSide", Has<HandsGuideAllSide>},
};

class Templates : public HandsGuideSampleTest, public ::testing::WithParamInterface<TemplateCase> {};

// Loads and instantiates one template and then walks down to its picture. Each pointer is asserted
// before the next step uses it, so a broken template fails at the first missing piece. An error
// logged on the way fails the case too.
TEST_P(Templates, BuildWithTheirHandPicturesAndAPlaceholderLook) {
    auto prefab = Engine::Resources::Load<Engine::Prefab>(GetParam().path);
    ASSERT_NE(prefab, nullptr);
    GameObject* go = Engine::Instantiate(prefab);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(GetParam().hasGuide(go));
    auto* hand = go->transform()->Find("Hand/Picture");
    ASSERT_NE(hand, nullptr);
    auto* picture = hand->gameObject()->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->sprite, nullptr);
    // Until the art comes, the hand is the pointing hand's glyph, painted by the look.
    ASSERT_NE(picture->sprite->texture(), nullptr);
    EXPECT_EQ(picture->sprite->texture()->name, "👆");
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(HandsGuide, Templates, ::testing::ValuesIn(TEMPLATES));

// Steps through six seconds and remembers whether each gesture was seen at any point, because the
// guides peak at different times and no single frame shows them all.
TEST_F(HandsGuideSampleTest, TheSampleSceneShowsEveryGesture) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("ModuleSample_HandsGuide"));
    // The path must name an object that has a SpriteRenderer, as the result is used directly.
    auto alpha = [](const char* path) {
        return GameObject::Find(path)->GetComponent<Engine::SpriteRenderer>()->color.a;
    };
    auto z = [](const char* path) { return GameObject::Find(path)->transform()->localEulerAngles().z; };
    float touchMax = 0, dragMax = 0;
    bool swung = false, turned = false, stroked = false;
    // Taken before the first step, as the reference for the stroke's distance.
    const float twoSideStart = GameObject::Find("DragTwoSide/Hand")->transform()->position().x;
    // Six seconds at 60 frames each, long enough for a 1 s start delay and a full gesture.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        StepFrames(1);
        touchMax = std::max(touchMax, alpha("Touch/Hand/Picture"));
        dragMax = std::max(dragMax, alpha("Drag/Hand/Picture"));
        // The window lies around a swing's resting angle and excludes both the zero position and
        // angles that wrap to just under 360.
        if (z("Circle/Circle") > 30 && z("Circle/Circle") < 90) swung = true;
        // The far half of the circle, reached only by turning more than a quarter.
        if (z("AllSide/Circle") > 90 && z("AllSide/Circle") < 270) turned = true;
        if (GameObject::Find("DragTwoSide/Hand")->transform()->position().x > twoSideStart + 2) stroked = true;
    }
    // Exact, because showing the hand writes 1 directly; the drag fades in, so its peak is given a
    // looser bound.
    EXPECT_EQ(touchMax, 1.0f);
    EXPECT_GT(dragMax, 0.5f);
    EXPECT_TRUE(swung);
    EXPECT_TRUE(turned);
    EXPECT_TRUE(stroked);
    // Can wait until after the loop, since the hold leaves its rings on once they have appeared.
    EXPECT_TRUE(GameObject::Find("Hold/Ring2")->activeSelf());
    EXPECT_EQ(CountLogged(Engine::ELogType::Error), 0);
}

}  // namespace
}  // namespace Tovix::Module::HandsGuide::Scripts
