#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::StickerBook::Scripts {

// The sticker book's types under their short names: the store, the map scenes' controller,
// carousel, panel, board and stickers; with the loader and value codec of the sticker catalogue
// ({"resource": "StickerBook/StickerResourceData"}).
void RegisterStickerBookTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::StickerBook::Scripts
