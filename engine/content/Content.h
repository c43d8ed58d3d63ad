#pragma once

namespace Engine {

class TypeRegistry;

// Lets scene and prefab files, the resources layer and the asset checker use every engine
// module's types: the loaders of pictures (with placeholder looks), sounds (with the clip
// manifest), skeleton data, fonts, materials, meshes and camera targets, the value codecs of
// every engine component field, and the UI's "rect" object block.
//
// Needs no assets folder, so `--check-assets` can call it before the checker installs one. Call
// it again after InstallAssets: each call also points the skeleton library and the UI's font
// table at the assets folder resources come from. Everything else is done once per process; the
// engine reset forgets what was read from the folder (placeholders.json, clips.json, fonts.json).
void InstallContent();

// Every engine module's component types (core, render, physics2d, path, audio, skeleton, UI).
void RegisterContentTypes(TypeRegistry& registry);

}  // namespace Engine
