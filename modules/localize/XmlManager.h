#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/net/XmlReader.h"
#include "modules/localize/IXmlReadableData.h"

namespace Tovix::Module::Localize {

template <class T>
concept XmlReadable = std::derived_from<T, IXmlReadableData> && std::default_initializable<T>;

// Reads XML text assets whose root "data" holds one element per entry.
class XmlManager {
public:
    // dataDict becomes a new map of the entries (element name to its text); the document is
    // written to the log. A document that does not read leaves dataDict as it was.
    static void ReadXmlToDicString(const Engine::TextAsset& asset,
                                   std::optional<std::map<std::string, std::string>>& dataDict);

    // dataDict becomes a new map of one T per entry, under the entry's name, filled from its
    // attributes; the document is written to the log.
    template <XmlReadable T>
    static void ReadXmlToDic(const Engine::TextAsset& asset, std::map<std::string, T>& dataDict) {
        auto data = ParseData(asset);
        if (!data) return;
        Engine::Debug::Log(asset.text);
        std::map<std::string, T> read;
        for (const Engine::XmlElement& entry : data->children) {
            T record;
            record.Initialize(entry.attributes);
            read.insert_or_assign(entry.name, std::move(record));
        }
        dataDict = std::move(read);
    }

    // Appends one T per entry to dataList, filled from its attributes.
    template <XmlReadable T>
    static void ReadXmlToList(const Engine::TextAsset& asset, std::vector<T>& dataList) {
        auto data = ParseData(asset);
        if (!data) return;
        for (const Engine::XmlElement& entry : data->children) {
            dataList.emplace_back();
            dataList.back().Initialize(entry.attributes);
        }
    }

private:
    // The document's root when it reads and is "data"; otherwise none, and the log says why.
    static std::optional<Engine::XmlElement> ParseData(const Engine::TextAsset& asset);
};

}  // namespace Tovix::Module::Localize
