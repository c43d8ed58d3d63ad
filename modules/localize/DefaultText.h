#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {
struct DataAsset;
}

namespace Tovix::Module::Localize {

// The few texts shipped inside the app, one block per device language, for the moments before
// the language bundle exists (no internet, start-up failures).
struct DefaultText {
    struct StringData {
        std::string key;
        std::string value;  // "\n" written as backslash and n, as in the string table

        template <class V>
        void Describe(V& v) {
            v.Field("key", key);
            v.Field("value", value);
        }
    };

    struct LocalData {
        int key = 0;  // the device language's number; English is 10
        std::vector<StringData> dataList;

        template <class V>
        void Describe(V& v) {
            v.Field("key", key);
            v.Field("dataList", dataList);
        }
        // The first entry with that key, or null.
        const StringData* Find(const std::string& textKey) const;
    };

    std::vector<LocalData> localDataList;

    template <class V>
    void Describe(V& v) {
        v.Field("localDataList", localDataList);
    }

    // The block of that language number, or null.
    const LocalData* FindBlock(int languageKey) const;

    // None, and the log says why, when the asset does not hold this record.
    static std::optional<DefaultText> FromAsset(const Engine::DataAsset& asset);
};

}  // namespace Tovix::Module::Localize
