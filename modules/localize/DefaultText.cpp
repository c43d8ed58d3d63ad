/*
 * Parses the built-in texts from a data asset and finds them by language number, then by key. The
 * asset's JSON is dumped to text and read back into the record.
 */
#include "modules/localize/DefaultText.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/Debug.h"
#include "engine/net/Json.h"

namespace Tovix::Module::Localize {

// The pointer leads into dataList, so it is valid only while the owning DefaultText lives
// unchanged.
const DefaultText::StringData* DefaultText::LocalData::Find(const std::string& textKey) const {
    for (const StringData& s : dataList)
        if (s.key == textKey) return &s;
    return nullptr;
}

const DefaultText::LocalData* DefaultText::FindBlock(int languageKey) const {
    for (const LocalData& block : localDataList)
        if (block.key == languageKey) return &block;
    return nullptr;
}

std::optional<DefaultText> DefaultText::FromAsset(const Engine::DataAsset& asset) {
    std::string error;
    auto text = Engine::Json::Read<DefaultText>(asset.data.dump(), &error);
    if (!text) Engine::Debug::LogError(asset.name + ": " + error);
    return text;
}

}  // namespace Tovix::Module::Localize
