// Writes the touch outline of each sticker picture of the catalogue into its description, traced
// from the picture's alpha as drawn for a player (no debug caption on it):
//   sticker_outlines ASSETS_DIR [CATALOGUE]     (CATALOGUE: "StickerBook/StickerResourceData")
// Run it again whenever a sticker's look changes; the tests check that the outlines still fit.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Resources.h"
#include "engine/content/Content.h"
#include "engine/physics2d/Polygon2D.h"
#include "engine/render/Sprite.h"
#include "hub/sticker_book/StickerOutline.h"
#include "hub/sticker_book/StickerResourceData.h"

namespace {

using nlohmann::ordered_json;
using Tovix::Module::StickerBook::Scripts::StickerOutline;
using Tovix::Module::StickerBook::Scripts::StickerResourceData;

// The staircase of pixel corners smoothed within this many pixels; the game simplifies further
// with each sticker's own tolerance.
constexpr float SMOOTHING_PIXELS = 1.0f;

// Whole pixels are written as whole numbers, others to half a pixel.
ordered_json Pixel(float value) {
    const double half = std::round(value * 2) / 2;
    if (half == std::floor(half)) return static_cast<int>(half);
    return half;
}

std::optional<ordered_json> ReadJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    ordered_json j = ordered_json::parse(in, nullptr, false, true);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

bool WriteOutline(const std::string& assets, const std::string& picture) {
    const std::string file = assets + "/" + picture + ".sprite.json";
    auto description = ReadJson(file);
    auto sprite = Engine::Resources::Load<Engine::Sprite>(picture);
    if (!description || !sprite || !sprite->texture()) {
        std::fprintf(stderr, "sticker_outlines: %s: not a painted picture\n", file.c_str());
        return false;
    }
    const Engine::Texture2D& texture = *sprite->texture();
    const auto outline = StickerOutline::Trace(texture.pixelData(), texture.width(), texture.height(), sprite->pivot());
    // Painted smaller than declared: back to the declared pixels.
    const float declaredPpu = description->value("pixelsPerUnit", Engine::Sprite::DEFAULT_PIXELS_PER_UNIT);
    const float toDeclared = declaredPpu / sprite->pixelsPerUnit();
    ordered_json shapes = ordered_json::array();
    size_t points = 0;
    for (const auto& path : outline) {
        ordered_json out = ordered_json::array();
        for (const Engine::Vector2& p : Engine::Polygon2D::Simplify(path, SMOOTHING_PIXELS)) {
            out.push_back({Pixel(p.x * toDeclared), Pixel(p.y * toDeclared)});
            ++points;
        }
        shapes.push_back(std::move(out));
    }
    (*description)["physicsShapes"] = std::move(shapes);
    std::ofstream(file) << description->dump() << '\n';
    std::printf("%s: %zu outline(s), %zu points\n", picture.c_str(), outline.size(), points);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sticker_outlines ASSETS_DIR [CATALOGUE]\n");
        return 2;
    }
    const std::string assets = argv[1];
    const std::string catalogue = argc > 2 ? argv[2] : "StickerBook/StickerResourceData";
    Engine::InstallContent();
    Engine::InstallAssets(assets);
    Engine::InstallContent();
    auto entries = ReadJson(assets + "/" + catalogue + StickerResourceData::EXTENSION);
    if (!entries || !entries->contains("datas")) {
        std::fprintf(stderr, "sticker_outlines: no catalogue %s\n", catalogue.c_str());
        return 1;
    }
    bool ok = true;
    for (const auto& entry : (*entries)["datas"])
        for (const auto& big : entry.value("bigs", ordered_json::array()))
            if (big.is_string()) ok = WriteOutline(assets, big.get<std::string>()) && ok;
    return ok ? 0 : 1;
}
