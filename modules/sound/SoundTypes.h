#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Tovix::Module::Sound {

// "SoundManager", "Extension" and "SourceObject" with their fields; the value codecs that let a
// scene field name a sound table ({"resource": "Sound/Tables/Lobby"}); and the table-file loader.
// Calling it again changes nothing.
void RegisterSoundTypes(Engine::TypeRegistry& registry);

}  // namespace Tovix::Module::Sound
