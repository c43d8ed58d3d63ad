/*
 * Gathers the screen-space overlay canvases into one draw list shared by the whole process. Build
 * empties and refills it, and Current hands out that same list, so a reference kept from either
 * shows the new contents after the next Build.
 */
#include "engine/ui/OverlayDrawList.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/DrawListWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatch.h"

namespace Engine {

namespace {
DrawList& List() {
    static DrawList list;
    return list;
}
}  // namespace

const DrawList& OverlayDrawList::Build() {
    // Static to reuse its memory from frame to frame.
    static std::vector<Canvas*> batches;
    DrawList& list = List();
    list.Clear();
    list.frame = Time::frameCount();
    CanvasBatch::OrderedBatches(batches);
    DrawListWriter writer(list);
    for (Canvas* c : batches) {
        if (c->effectiveRenderMode() != ERenderMode::ScreenSpaceOverlay) continue;
        writer.BeginRenderer(c, c->effectiveSortingOrder(), 0.0f, c->gameObject()->layer, EMaskInteraction::None, 0, 0);
        CanvasBatch::EmitScreen(*c, writer);
        writer.EndRenderer();
    }
    CameraDraw& view = list.cameras.emplace_back();
    view.camera = nullptr;
    view.target = nullptr;
    view.pixelRect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    view.backgroundColor = Color::clear;
    view.clear = false;
    view.worldToScreen = Matrix4x4::identity();
    view.firstItem = 0;
    // The one view covers every item, in the order the writer left them.
    for (std::uint32_t i = 0; i < list.items.size(); ++i) list.cameraItems.push_back(i);
    view.itemCount = static_cast<std::uint32_t>(list.items.size());
    return list;
}

const DrawList& OverlayDrawList::Current() { return List(); }

void OverlayDrawList::Reset() {
    List().Clear();
    // Marks the list as belonging to no frame.
    List().frame = -1;
}

}  // namespace Engine
