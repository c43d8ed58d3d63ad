#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Camera;
class Canvas;
class DrawListWriter;
class Graphic;

// A graphic as its canvas batch sees it: drawn in list order, hit in reverse.
struct GraphicEntry {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;          // canvas groups above it
    bool blocksRaycasts = true;  // canvas groups above it
    bool hidden = false;         // a mask's own graphic that is not to be shown
    bool clipped = false;
    Rect clip;  // in the batch canvas's local space, when clipped
};

// What one canvas (a root, or a nested canvas sorting itself) draws, and how its graphics map to
// the screen.
class CanvasBatch {
public:
    // The graphics of a batch in drawing order (nested canvases that sort themselves left out).
    static void Collect(const Canvas& canvas, std::vector<GraphicEntry>& out);
    // Batches in drawing order, bottom first: camera and world canvases by camera depth, sorting
    // order, distance and hierarchy, then the overlay canvases by sorting order and hierarchy.
    static void OrderedBatches(std::vector<Canvas*>& out);

    // Camera and world canvases: triangles in world space into the render model's list.
    static void EmitWorld(const Canvas& canvas, DrawListWriter& out);
    // Overlay canvases: triangles in screen pixels.
    static void EmitScreen(const Canvas& canvas, DrawListWriter& out);

    // Screen pixels (origin bottom left) to the world point on the plane z = `worldZ` as the
    // canvas sees it (overlay: pixels are world units), and back.
    static Vector3 ScreenToWorld(const Canvas& canvas, const Vector2& screen, float worldZ);
    static Vector2 WorldToScreen(const Canvas& canvas, const Vector3& world);
    // Screen pixels per world unit for the canvas (1 for overlays).
    static float PixelsPerWorldUnit(const Canvas& canvas);
};

}  // namespace Engine
