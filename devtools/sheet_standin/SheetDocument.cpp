/*
 * Holds a JSON spreadsheet in memory and reads or swaps groups of its rows, picked by category.
 * Load reads a file and hands the text to Parse, which checks the shape before a document comes
 * into being. Select and Replace share one matching rule, so replacing with a filter drops exactly
 * the rows that selecting with it would have returned. Nothing here locks, so callers on several
 * threads must do that themselves.
 */
#include "devtools/sheet_standin/SheetDocument.h"

#include <fstream>
#include <sstream>

namespace SheetStandin {

std::optional<SheetDocument> SheetDocument::Parse(const std::string& text, std::string& error) {
    // With exceptions off, malformed text gives a discarded value instead of a throw; the last
    // argument lets the text carry comments.
    const Json doc = Json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the sheet document is not a JSON object";
        return std::nullopt;
    }
    // operator[] on a const Json must not be given a missing key, so contains has to come first.
    if (!doc.contains("sheetId") || !doc["sheetId"].is_string() || doc["sheetId"].get<std::string>().empty()) {
        error = "the sheet document needs a text \"sheetId\"";
        return std::nullopt;
    }
    if (!doc.contains("tabs") || !doc["tabs"].is_object()) {
        error = "the sheet document needs an object \"tabs\"";
        return std::nullopt;
    }
    SheetDocument out;
    out._sheetId = doc["sheetId"].get<std::string>();
    for (auto it = doc["tabs"].begin(); it != doc["tabs"].end(); ++it) {
        if (!it->is_array()) {
            error = "the tab \"" + it.key() + "\" is not a list of rows";
            return std::nullopt;
        }
        // Taken before the row loop, so a tab with an empty list still exists for HasTab.
        std::vector<Json>& rows = out._tabs[it.key()];
        for (const Json& row : *it) {
            if (!row.is_object()) {
                error = "a row of the tab \"" + it.key() + "\" is not an object";
                return std::nullopt;
            }
            rows.push_back(row);
        }
    }
    return out;
}

std::optional<SheetDocument> SheetDocument::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto doc = Parse(bytes.str(), error);
    if (!doc) error = path + ": " + error;
    return doc;
}

// An empty filter accepts even a row that lacks the member; otherwise the member must be a string
// with exactly the wanted text, case included.
bool SheetDocument::Matches(const Json& row, const std::string& category1, const std::string& category2) {
    auto same = [&row](const char* member, const std::string& wanted) {
        if (wanted.empty()) return true;
        auto it = row.find(member);
        return it != row.end() && it->is_string() && it->get<std::string>() == wanted;
    };
    return same("category1", category1) && same("category2", category2);
}

Json SheetDocument::Select(const std::string& tab, const std::string& category1, const std::string& category2) const {
    Json rows = Json::array();
    auto it = _tabs.find(tab);
    if (it == _tabs.end()) return rows;
    for (const Json& row : it->second)
        if (Matches(row, category1, category2)) rows.push_back(row);
    return rows;
}

// With rows X, A1, Y, A2 and a filter matching A1 and A2, kept becomes X, Y and the new rows land
// between them. They are not compared with the filter; an empty list just deletes, and an unknown
// tab is created.
void SheetDocument::Replace(const std::string& tab, const std::string& category1, const std::string& category2,
                            const Json& rows) {
    std::vector<Json>& old = _tabs[tab];
    std::vector<Json> kept;
    // old.size() stands for "no match yet". At a match fewer rows than that have been kept, so
    // only the first match sets the position.
    size_t at = old.size();
    for (const Json& row : old) {
        if (Matches(row, category1, category2)) {
            if (at == old.size()) at = kept.size();
        } else {
            kept.push_back(row);
        }
    }
    if (at > kept.size()) at = kept.size();
    std::vector<Json> fresh(rows.begin(), rows.end());
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), fresh.begin(), fresh.end());
    old = std::move(kept);
}

}  // namespace SheetStandin
