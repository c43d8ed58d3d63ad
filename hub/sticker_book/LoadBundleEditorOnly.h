#pragma once

#include "engine/core/Behaviour.h"

namespace Tovix::Module::StickerBook::Scripts {

// In the editor it loads the language bundle for a map scene started on its own; the game has
// loaded it long before, so here it does nothing.
class LoadBundleEditorOnly : public Engine::Behaviour {};

}  // namespace Tovix::Module::StickerBook::Scripts
