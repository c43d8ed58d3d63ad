#pragma once

namespace Engine {

// What scene and prefab files need to hold UI: the object block "rect" that makes an object's
// transform a rectangle,
//   "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
//            "anchoredPosition": [20, -20], "sizeDelta": [200, 80]}
// (or "offsetMin" / "offsetMax" in place of the last two, or "fill": true for anchors 0..1 with no
// offsets), and the value codecs of the UI components' fields: their enumerations (by value
// name), the colour block, padding and drop-down option records, references to rectangles,
// graphics and the other UI components, and their events (bound listeners).
//
// Pictures (sprite, texture and material resources) are the render module's codecs; references
// to cameras are registered here too, since canvases hold one. Calling it again changes nothing.
void RegisterUISceneFiles();

}  // namespace Engine
