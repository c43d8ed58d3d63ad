#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "devtools/figures/FigureSources.h"

namespace Figures {

// One skeleton file of one figure for one scene: the body with the figure's face placed on it,
// its looks, the scene's animations and what a cure adds. Faults are collected and given out by
// Finish, named after the file.
class FigureBuilder {
public:
    FigureBuilder(const Sources& sources, const Figure& figure, std::string file);

    // The animations of a scenes.json table (name -> entry): a name holding {cure} once per cure
    // of `cures`, any other once.
    void AddAnimations(const Json& table, const std::vector<std::string>& cures);
    // What a cure's description adds for this figure, its tokens already replaced. Animations
    // must be named under `prefix` or replace one the file has.
    void AddCure(const Json& section, const std::string& cure, const Json& cureLooks, const std::string& prefix);

    // The file in the export layout, read back by the engine's loader to prove it; none when
    // anything is wrong.
    std::optional<Json> Finish(std::vector<std::string>& errors);
    // The looks its regions show: region name -> picture description.
    const std::map<std::string, Json>& looks() const { return _looks; }

    static constexpr const char* SPINE_VERSION = "4.1.24";

private:
    void PlaceFace();
    void AddBone(const Json& bone);
    void AddSlot(const Json& slot);
    void AddAttachments(const std::string& skin, const Json& bySlot, const std::string& cure, const Json* cureLooks);
    std::optional<std::string> Region(const std::string& name, const std::string& cure, const Json* cureLooks);
    bool HasAttachment(const std::string& slot, const std::string& name) const;
    Json MakeAnimation(const std::string& name, const Json& entry, const std::string& cure);
    void Fault(const std::string& what) { _errors.push_back(_file + ": " + what); }

    const Sources& _sources;
    const Figure& _figure;
    std::string _file;
    Json _bones = Json::array();
    Json _slots = Json::array();
    Json _skins = Json::object();  // skin -> slot -> attachment -> placement
    Json _events = Json::object();
    Json _animations = Json::object();
    std::map<std::string, Json> _looks;
    std::vector<std::string> _errors;
};

}  // namespace Figures
