// A language bundle as it arrives from the asset delivery: the archive, its index, and every asset
// it lists read back and decoded as the game would (texts, data, string tables, sounds).
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/XmlReader.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bundle = Engine::AssetBundle::LoadFromMemory(Fuzz::Text(data, size), "fuzz.bundle");
    if (!bundle) return 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        if (auto text = bundle->LoadAsset<Engine::TextAsset>(name)) Engine::XmlReader::ReadStringTable(text->text);
        bundle->LoadAsset<Engine::DataAsset>(name);
        bundle->LoadAsset<Engine::AudioClip>(name);
    }
    return 0;
}
