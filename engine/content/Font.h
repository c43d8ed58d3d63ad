#pragma once

#include <string>

namespace Engine {

// A font as a resource, kind "font": a name of the font table (fonts.json at the top of the
// assets folder, under "fonts"), looked up by that name ("NotoSans-Bold", or a path ending in
// it). A text component shows it by taking its name; the UI's font library finds the faces.
// A name the table does not list is missing.
struct Font {
    std::string name;
};

void RegisterFontResources();

// Forgets the names read from the font table (the engine reset).
void ForgetFontNames();

// Makes the UI's font library read the font table of the assets folder resources come from.
void UseAssetsFolderForFonts();

}  // namespace Engine
