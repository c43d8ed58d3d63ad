// Common's texture copies and stored integers.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "stage/common/Common.h"

using Engine::Texture2D;

namespace {

// Builds an RGBA32 copy whatever the format of the source, going through its 32-bit pixels.
// GetClone and GetCloneRemove both end here and differ only in `clearTransparent`.
std::shared_ptr<Texture2D> CopyOf(const Texture2D& t, bool clearTransparent) {
    auto copy = Texture2D::Create(t.width(), t.height(), Engine::ETextureFormat::RGBA32, true);
    std::vector<Engine::Color32> pixels = t.GetPixels32();
    // A pixel of alpha 0 can still carry a colour: (255, 0, 0, 0) becomes (0, 0, 0, 0), while
    // (255, 0, 0, 1) is left alone.
    if (clearTransparent)
        for (Engine::Color32& p : pixels)
            if (p.a == 0) p = Engine::Color32(0, 0, 0, 0);
    copy->SetPixels32(pixels);
    copy->Apply();
    return copy;
}

}  // namespace

// The unnamed bool is ignored, so true and false give the same copy.
std::shared_ptr<Texture2D> Common::GetClone(const Texture2D& t, bool) { return CopyOf(t, true); }

// Removes nothing from the picture: colours under fully transparent pixels are kept, and the bool
// is ignored here too.
std::shared_ptr<Texture2D> Common::GetCloneRemove(const Texture2D& t, bool) { return CopyOf(t, false); }

// The rectangle's floats are cut towards zero, so a width of 10.9 copies 10 columns. The piece
// lands at the destination's 0, 0.
void Common::CopyTexture(const Texture2D& source, const Engine::Rect& sourceRect, Texture2D& destination) {
    Texture2D::CopyPixels(source, static_cast<int>(sourceRect.x), static_cast<int>(sourceRect.y),
                          static_cast<int>(sourceRect.width), static_cast<int>(sourceRect.height), destination, 0, 0);
}

std::shared_ptr<Engine::Sprite> Common::ToSprite(std::shared_ptr<Texture2D> t, float pixelsPerUnit) {
    return Engine::Sprite::Create(std::move(t), pixelsPerUnit);
}

// Resizes by averaging: each new pixel is the mean of the source pixels in a window about its
// sample point, one step wide and one step high. Going from 4 columns to 2, the step is 2: column
// 0 samples at 0 and reads column 0, column 1 samples at 2 and reads columns 1 and 2.
std::shared_ptr<Texture2D> Common::ResizeTexture(const Texture2D& source, const Engine::Vector2& size) {
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    // Tested after the cut to whole numbers, so a width of 0.9 counts as 0. The caller gets null
    // and must expect it.
    if (w <= 0 || h <= 0) {
        Engine::Debug::LogError("Common.ResizeTexture: no picture of size " + std::to_string(w) + " x " +
                                std::to_string(h));
        return nullptr;
    }
    const int W = source.width();
    const int H = source.height();
    const float stepX = static_cast<float>(W) / size.x;
    const float stepY = static_cast<float>(H) / size.y;
    const std::vector<Engine::Color> in = source.GetPixels();
    std::vector<Engine::Color> out(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) {
        const int x = i % w;
        const int y = i / w;
        const float cx = static_cast<float>(x) / size.x * static_cast<float>(W);
        const float cy = static_cast<float>(y) / size.y * static_cast<float>(H);
        // Floor and ceil widen the window to whole pixels, so an enlargement still finds one to
        // read; the clamps keep it inside the source.
        const int x0 = std::max(static_cast<int>(std::floor(cx - stepX / 2)), 0);
        const int x1 = std::min(static_cast<int>(std::ceil(cx + stepX / 2)), W);
        const int y0 = std::max(static_cast<int>(std::floor(cy - stepY / 2)), 0);
        const int y1 = std::min(static_cast<int>(std::ceil(cy + stepY / 2)), H);
        Engine::Color sum(0, 0, 0, 0);
        int count = 0;
        for (int row = y0; row < y1; ++row) {
            for (int col = x0; col < x1; ++col) {
                const Engine::Color& c = in[static_cast<size_t>(row) * W + col];
                sum = Engine::Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
                ++count;
            }
        }
        // The channels are averaged separately, without weighting colour by alpha. The guard keeps
        // an empty window from dividing by zero.
        if (count > 0) out[i] = Engine::Color(sum.r / count, sum.g / count, sum.b / count, sum.a / count);
    }
    auto resized = Texture2D::Create(w, h, Engine::ETextureFormat::RGBA32, false);
    resized->SetPixels(out);
    resized->Apply();
    return resized;
}

// Saves on every call, so a stored value does not wait for a later save.
void Common::SetPrefsData(const std::string& key, int32_t value) {
    Engine::PlayerPrefs::SetInt(key, value);
    Engine::PlayerPrefs::Save();
}

// A key that was never stored reads as 0, just like a stored 0.
int32_t Common::GetPrefsData(const std::string& key) { return Engine::PlayerPrefs::GetInt(key, 0); }
