#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace SheetStandin {

using Json = nlohmann::ordered_json;

// The shared spreadsheet as the web script sees it: one document, a number of tabs, each a list
// of rows in the exchange form's members. Rows are kept as they came, so whatever a sound
// designer typed (a wrong-case channel, an empty key) goes back out unchanged.
class SheetDocument {
public:
    // {"sheetId": "...", "tabs": {"Lobby": [row, ...], ...}}; nullopt with `error` set otherwise.
    static std::optional<SheetDocument> Parse(const std::string& text, std::string& error);
    static std::optional<SheetDocument> Load(const std::string& path, std::string& error);

    const std::string& sheetId() const { return _sheetId; }
    bool HasTab(const std::string& tab) const { return _tabs.count(tab) != 0; }
    // The rows of the tab whose categories match; an empty filter value matches every row.
    Json Select(const std::string& tab, const std::string& category1, const std::string& category2) const;
    // Puts `rows` where the rows selected by the same filter were (at the first of them, or at the
    // end of the tab when none matched) and drops the old ones.
    void Replace(const std::string& tab, const std::string& category1, const std::string& category2, const Json& rows);

private:
    static bool Matches(const Json& row, const std::string& category1, const std::string& category2);

    std::string _sheetId;
    std::map<std::string, std::vector<Json>> _tabs;
};

}  // namespace SheetStandin
