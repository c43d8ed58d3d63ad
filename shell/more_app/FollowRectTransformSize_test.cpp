/*
 * Checks that a follower takes the target's size on just the axes switched on, at first and again
 * after the target changes. One test loops over four cases, each building its own target and
 * follower on the shared canvas and destroying both at the end.
 */
#include "shell/more_app/FollowRectTransformSize.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "shell/more_app/MoreAppTest.h"

namespace MoreApp {
namespace {

class FollowRectTransformSizeTest : public Testing::MoreAppTest {};

TEST_F(FollowRectTransformSizeTest, TakesTheTargetsWidthAndOrHeightEveryFrame) {
    struct Case {
        const char* name;
        bool width, height;
        // The size expected before the target changes: with "width only", 80 by 50 following 300
        // by 200 becomes 300 by 50.
        Engine::Vector2 size;
    } cases[] = {
        {"both", true, true, {300, 200}},
        {"width only", true, false, {300, 50}},
        {"height only", false, true, {80, 200}},
        {"neither", false, false, {80, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::RectTransform* target =
            Engine::EnsureRectTransform(Engine::CreateUIObject("Target", canvas->transform()));
        target->SetSizeDelta({300, 200});
        Engine::RectTransform* own =
            Engine::EnsureRectTransform(Engine::CreateUIObject("Follower", canvas->transform()));
        own->SetSizeDelta({80, 50});
        // Inactive while the component is added and its fields are set, so it goes live with them
        // filled in.
        own->gameObject()->SetActive(false);
        auto* follow = own->gameObject()->AddComponent<FollowRectTransformSize>();
        follow->target = target;
        follow->followWidth = c.width;
        follow->followHeight = c.height;
        own->gameObject()->SetActive(true);
        StepFrames(2);
        EXPECT_EQ(own->rect().size(), c.size);
        // The target changes later: followed at the next frame.
        target->SetSizeDelta({400, 260});
        StepFrames(1);
        // An axis not followed must still have its starting 80 or 50.
        EXPECT_EQ(own->rect().size().x, c.width ? 400 : 80);
        EXPECT_EQ(own->rect().size().y, c.height ? 260 : 50);
        Engine::Destroy(target->gameObject());
        Engine::Destroy(own->gameObject());
    }
}

}  // namespace
}  // namespace MoreApp
