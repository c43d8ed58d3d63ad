/*
 * Turns XML text assets into string maps or a checked root element, logging the asset's name with
 * the reason when one cannot be read.
 */
#include "modules/localize/XmlManager.h"

#include "engine/core/Debug.h"

namespace Tovix::Module::Localize {

void XmlManager::ReadXmlToDicString(const Engine::TextAsset& asset,
                                    std::optional<std::map<std::string, std::string>>& dataDict) {
    std::string error;
    auto table = Engine::XmlReader::ReadStringTable(asset.text, &error);
    if (!table) {
        Engine::Debug::LogError(asset.name + ": " + error);
        return;
    }
    // Reached only when the whole document was read, so a failed one leaves just its error in the
    // log.
    Engine::Debug::Log(asset.text);
    dataDict = std::move(*table);
}

std::optional<Engine::XmlElement> XmlManager::ParseData(const Engine::TextAsset& asset) {
    std::string error;
    auto root = Engine::XmlReader::Parse(asset.text, &error);
    if (!root) {
        Engine::Debug::LogError(asset.name + ": " + error);
        return std::nullopt;
    }
    // Callers treat the root's children as entries, so another root must be refused here.
    if (root->name != "data") {
        Engine::Debug::LogError(asset.name + ": the root is '" + root->name + "', expected 'data'");
        return std::nullopt;
    }
    return root;
}

}  // namespace Tovix::Module::Localize
