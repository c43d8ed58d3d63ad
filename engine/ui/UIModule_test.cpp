// The draw order is the engine's, not the order in which a program installed its modules.
#include "engine/ui/UIModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UITestSupport.h"

namespace Engine {
namespace {

using Testing::UITest;
using Keys = std::vector<std::string>;

// The fixture's SetUp has already installed render and then UI, so an order under test counts only
// once those hooks are gone.
class UIModuleTest : public UITest {
protected:
    // "input" is not removed, which is why it still heads the input phase in the expectations
    // below.
    static void Uninstall() {
        for (const char* key : {"ui.events", "ui.layout", "render", "particles"}) FrameLoop::RemoveHook(key);
    }
};

TEST_F(UIModuleTest, LayoutComesBeforeTheRenderListWhicheverIsInstalledFirst) {
    struct Order {
        const char* name;
        void (*first)();
        void (*second)();
    } orders[] = {{"UI first", InstallUI, InstallRender}, {"render first", InstallRender, InstallUI}};
    for (const Order& o : orders) {
        // Without this, both installs would find their hooks in place and the check would only see
        // the fixture's own order.
        Uninstall();
        o.first();
        o.second();
        o.first();  // installing again changes nothing
        EXPECT_EQ(FrameLoop::HookKeys(EFramePhase::Render), (Keys{"ui.layout", "render"})) << o.name;
        EXPECT_EQ(FrameLoop::HookKeys(EFramePhase::Input), (Keys{"input", "ui.events"})) << o.name;
    }
    // Repeating an install must not log an error either.
    EXPECT_EQ(CountLogged(ELogType::Error), 0);
}

}  // namespace
}  // namespace Engine
