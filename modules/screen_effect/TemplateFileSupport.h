#pragma once

namespace Tovix::Module::ScreenEffect {

// What the overlay templates need from scene files: the UI's own readers (rectangles, UI
// references and enumerations), the module's ease fields, and picture and material resource
// fields, which are added here only while the engine's content layer has not added them, so its
// readers win as soon as it is installed. Calling it again changes nothing.
void RegisterTemplateFileSupport();

}  // namespace Tovix::Module::ScreenEffect
