/*
 * Turns the opaque pixels of a picture into closed polygons, and measures how well a set of
 * polygons fits a picture. Trace makes a mask of opaque pixels, splits it into connected blobs,
 * drops the specks, walks the outer edge of each remaining blob and shifts the corners so that the
 * pivot is the origin. Agreement goes the other way: it fills the polygons row by row and compares
 * the result with the mask. Both use the same mask function and the same pixel units, so an
 * outline from Trace can be passed to Agreement with the same pivot.
 */
#include "hub/sticker_book/StickerOutline.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Tovix::Module::StickerBook::Scripts {

using Engine::Vector2;

namespace {

// Unit steps along pixel edges, counter-clockwise: right, up, left, down.
constexpr std::array<int, 4> STEP_X{1, 0, -1, 0};
// A direction is an index into both tables, and adding 3 modulo 4 turns it right: 0 (right)
// becomes 3 (down). OuterEdge uses the same indices as bit numbers.
constexpr std::array<int, 4> STEP_Y{0, 1, 0, -1};

// A point of the grid between pixels, not a pixel: x runs from 0 to width and y from 0 to height,
// both included. Pixel (x, y) lies between corners (x, y) and (x + 1, y + 1).
struct Corner {
    int x, y;
};

// Labels the 8-connected blobs of `mask`; returns each blob's pixel count, label i + 1 for blob i.
std::vector<int> LabelBlobs(const std::vector<uint8_t>& mask, int width, int height, std::vector<int>& label) {
    label.assign(mask.size(), 0);
    std::vector<int> sizes;
    std::vector<int> stack;
    for (int start = 0; start < width * height; ++start) {
        if (!mask[static_cast<size_t>(start)] || label[static_cast<size_t>(start)]) continue;
        const int id = static_cast<int>(sizes.size()) + 1;
        int count = 0;
        stack.push_back(start);
        // A pixel is labelled when it is pushed, not when it is popped. Otherwise several
        // neighbours could push it and it would be counted more than once.
        label[static_cast<size_t>(start)] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++count;
            const int px = p % width, py = p / width;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx, ny = py + dy;
                    // This has to come before the index is computed: a step right from the last
                    // column would otherwise land on the first pixel of the next row.
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const size_t n = static_cast<size_t>(ny * width + nx);
                    if (!mask[n] || label[n]) continue;
                    label[n] = id;
                    stack.push_back(static_cast<int>(n));
                }
        }
        sizes.push_back(count);
    }
    return sizes;
}

// The shoelace sum, positive for a counter-clockwise loop. The unit square (0,0), (1,0), (1,1),
// (0,1) gives 2 / 2 = 1, and the same corners in reverse give -1.
double SignedArea(const std::vector<Corner>& loop) {
    double sum = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Corner& a = loop[i];
        const Corner& b = loop[(i + 1) % loop.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum / 2;
}

// The outer edge of one blob: the pixel edges between it and everything else, walked with the
// inside on the left. Where two of its pixels touch only at a corner the walk turns right, so
// they stay one outline; the holes come out clockwise and are dropped.
std::vector<Corner> OuterEdge(const std::vector<int>& label, int id, int width, int height) {
    const int columns = width + 1;
    std::vector<uint8_t> out(static_cast<size_t>(columns * (height + 1)), 0);  // outgoing steps per corner
    auto inBlob = [&](int x, int y) {
        // Positions outside the picture count as not in the blob, so a blob that touches the
        // border gets an edge there and its outline closes.
        return x >= 0 && y >= 0 && x < width && y < height && label[static_cast<size_t>(y * width + x)] == id;
    };
    auto add = [&](int x, int y, int dir) { out[static_cast<size_t>(y * columns + x)] |= uint8_t(1u << dir); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each side without a blob neighbour adds one edge, stored at the corner where it
            // starts. A lone pixel at (2, 3) gives (2,3) to (3,3) to (3,4) to (2,4) and back,
            // counter-clockwise.
            if (!inBlob(x, y)) continue;
            if (!inBlob(x, y - 1)) add(x, y, 0);
            if (!inBlob(x + 1, y)) add(x + 1, y, 1);
            if (!inBlob(x, y + 1)) add(x + 1, y + 1, 2);
            if (!inBlob(x - 1, y)) add(x, y + 1, 3);
        }

    std::vector<Corner> best;
    double bestArea = 0;
    for (int start = 0; start < static_cast<int>(out.size()); ++start) {
        // A walk starts where only one edge leaves, so it can only end where it began.
        if (std::popcount(out[static_cast<size_t>(start)]) != 1) continue;
        std::vector<Corner> loop;
        int at = start;
        int dir = std::countr_zero(out[static_cast<size_t>(start)]);
        while (true) {
            uint8_t& leaving = out[static_cast<size_t>(at)];
            if (!leaving) break;
            // The first step uses the one edge that leaves the start. After that the walk prefers
            // a right turn, then straight on, and otherwise takes the edge that is left.
            if (!loop.empty()) {
                const int right = (dir + 3) % 4;
                if (leaving & (1u << right)) {
                    dir = right;
                } else if (!(leaving & (1u << dir))) {
                    dir = std::countr_zero(leaving);
                }
            }
            // Used edges are erased, so no later walk repeats them and the loop is bound to end.
            leaving = uint8_t(leaving & ~(1u << dir));
            loop.push_back({at % columns, at / columns});
            at = (at / columns + STEP_Y[static_cast<size_t>(dir)]) * columns + at % columns +
                 STEP_X[static_cast<size_t>(dir)];
            if (at == start) break;
        }
        const double area = SignedArea(loop);
        // Starting from 0 rejects the clockwise loops, whose area is negative.
        if (area > bestArea) {
            bestArea = area;
            best = std::move(loop);
        }
    }
    // Only the corners where the edge turns.
    std::vector<Corner> corners;
    // The indices wrap, so the first and last points are judged by their neighbours across the
    // seam. Two pixels side by side are walked as six points, of which four remain.
    for (size_t i = 0; i < best.size(); ++i) {
        const Corner& prev = best[(i + best.size() - 1) % best.size()];
        const Corner& here = best[i];
        const Corner& next = best[(i + 1) % best.size()];
        const bool straight = (prev.x == here.x && here.x == next.x) || (prev.y == here.y && here.y == next.y);
        if (!straight) corners.push_back(here);
    }
    return corners;
}

std::vector<uint8_t> OpaqueMask(const std::vector<Engine::Color32>& pixels, int width, int height) {
    std::vector<uint8_t> mask(static_cast<size_t>(width * height), 0);
    // If there are fewer pixels than width * height, the rest of the mask stays transparent.
    for (size_t i = 0; i < mask.size() && i < pixels.size(); ++i) mask[i] = pixels[i].a >= StickerOutline::OPAQUE_ALPHA;
    return mask;
}

}  // namespace

std::vector<std::vector<Vector2>> StickerOutline::Trace(const std::vector<Engine::Color32>& pixels, int width,
                                                        int height, const Vector2& pivot) {
    std::vector<std::vector<Vector2>> outline;
    if (width <= 0 || height <= 0) return outline;
    std::vector<int> label;
    const std::vector<int> sizes = LabelBlobs(OpaqueMask(pixels, width, height), width, height, label);
    if (sizes.empty()) return outline;
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    for (size_t blob = 0; blob < sizes.size(); ++blob) {
        // Blobs are measured against the largest one, not against the picture, so a small drawing
        // on a wide empty canvas is still outlined.
        if (static_cast<float>(sizes[blob]) < SPECK_SHARE * static_cast<float>(largest)) continue;
        std::vector<Vector2> path;
        for (const Corner& c : OuterEdge(label, static_cast<int>(blob) + 1, width, height))
            path.emplace_back(static_cast<float>(c.x) - pivot.x, static_cast<float>(c.y) - pivot.y);
        if (path.size() >= 3) outline.push_back(std::move(path));
    }
    return outline;
}

// The share of pixels covered by both the outline and the picture among those covered by either,
// judged at pixel centres: 8 shared out of 10 gives 0.8. If neither covers anything the result is
// 1, which also avoids dividing by zero.
float StickerOutline::Agreement(const std::vector<std::vector<Vector2>>& outline,
                                const std::vector<Engine::Color32>& pixels, int width, int height,
                                const Vector2& pivot) {
    const std::vector<uint8_t> mask = OpaqueMask(pixels, width, height);
    long both = 0, either = 0;
    std::vector<float> crossings;
    std::vector<uint8_t> inside(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Where the row of pixel centres crosses the outline's edges: inside between pairs (even-odd).
        const float cy = static_cast<float>(y) + 0.5f - pivot.y;
        crossings.clear();
        for (const auto& path : outline)
            for (size_t i = 0; i < path.size(); ++i) {
                const Vector2& a = path[i];
                const Vector2& b = path[(i + 1) % path.size()];
                // An end exactly on the row counts as below it, so a path passing through a corner
                // there crosses once. Level edges are skipped too, which keeps the division below
                // from being by zero.
                if ((a.y > cy) == (b.y > cy)) continue;
                // For an edge from (0, 0) to (4, 2) and a row at 0.5, the crossing is at 0.5 / 2 *
                // 4 = 1.
                crossings.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        std::sort(crossings.begin(), crossings.end());
        std::fill(inside.begin(), inside.end(), 0);
        for (size_t k = 0; k + 1 < crossings.size(); k += 2)
            for (int x = 0; x < width; ++x) {
                const float cx = static_cast<float>(x) + 0.5f - pivot.x;
                if (cx >= crossings[k] && cx <= crossings[k + 1]) inside[static_cast<size_t>(x)] = 1;
            }
        for (int x = 0; x < width; ++x) {
            const bool opaque = mask[static_cast<size_t>(y * width + x)] != 0;
            both += opaque && inside[static_cast<size_t>(x)];
            either += opaque || inside[static_cast<size_t>(x)];
        }
    }
    return either == 0 ? 1.0f : static_cast<float>(both) / static_cast<float>(either);
}

}  // namespace Tovix::Module::StickerBook::Scripts
