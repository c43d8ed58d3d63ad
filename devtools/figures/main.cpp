// figure-maker [--check] [--assets DIR]: makes the doctors' and patients' skeleton files, their
// looks, the figures' sample scene and the openings' sound tables from the descriptions under
// assets/Figures/Source (assets/Figures/README.md). --check changes nothing and exits 1 when the
// files in the tree are not what the descriptions make.
#include <iostream>
#include <string>

#include "devtools/figures/FigureSet.h"
#include "stage/framework/GameData.h"

int main(int argc, char** argv) {
    std::string assets = FIGURE_MAKER_ASSETS_DIR;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::cerr << "usage: figure-maker [--check] [--assets DIR]\n";
            return 2;
        }
    }
    const GameData tables;
    const Figures::FigureSet set = Figures::MakeFigureSet(assets, tables);
    for (const std::string& e : set.errors) std::cerr << e << '\n';
    if (!set.errors.empty()) return 1;
    if (check) {
        const auto differences = Figures::Differences(set, assets);
        for (const std::string& d : differences) std::cout << d << '\n';
        if (!differences.empty()) std::cout << "run figure-maker to make them again\n";
        return differences.empty() ? 0 : 1;
    }
    std::vector<std::string> errors;
    const bool written = Figures::WriteFigureSet(set, assets, errors);
    for (const std::string& e : errors) std::cerr << e << '\n';
    std::cout << set.files.size() << " files made\n";
    return written ? 0 : 1;
}
