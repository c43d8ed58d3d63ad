/*
 * Keeps decoded pictures in one map from path to shared texture, so a repeated Load returns the
 * object made the first time. The path is the key exactly as written; two spellings of one file
 * make two entries.
 */
#include "engine/render/TextureCache.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine {

namespace {
// Allocated once and not deleted, so the map outlives static destructors that might still use it.
std::map<std::string, std::shared_ptr<Texture2D>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<Texture2D>>();
    return *cache;
}
}  // namespace

std::shared_ptr<Texture2D> TextureCache::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("No picture at '" + path + "'.");
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = Texture2D::Decode(bytes);
    // Failures are not stored, so a later Load tries the file again.
    if (!texture) return nullptr;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    // "art/hero.png" gives "hero". A dot before the last slash belongs to a folder, so "v1.2/hero"
    // keeps "hero" whole.
    texture->name = path.substr(begin, dot == std::string::npos || dot < begin ? std::string::npos : dot - begin);
    cache.emplace(path, texture);
    return texture;
}

bool TextureCache::Contains(const std::string& path) { return Cache().count(path) != 0; }

void TextureCache::Clear() { Cache().clear(); }

}  // namespace Engine
