/*
 * Matches command-line words against a table of options and runs the stored callback of each
 * match. The Add calls fill the table first; Parse then walks the arguments in order and stops at
 * the first error, while Help prints the same table.
 */
#include "app/Options.h"

#include <sstream>
#include <utility>

namespace App {

void OptionParser::AddFlag(const std::string& name, const std::string& help, std::function<void()> apply) {
    _options.push_back({name, "", help, false, [apply](const std::string&, std::string&) {
                            apply();
                            return true;
                        }});
}

void OptionParser::AddValue(const std::string& name, const std::string& valueName, const std::string& help,
                            Apply apply) {
    _options.push_back({name, valueName, help, true, std::move(apply)});
}

bool OptionParser::Parse(int argc, char** argv, std::string& error) const {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Only the first = splits, so --input=a=b gives the value a=b; words without leading
        // dashes stay whole.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Option* found = nullptr;
        // There is no break: with a name added twice, the later entry wins.
        for (const auto& o : _options)
            if (o.name == arg) found = &o;
        if (!found) {
            error = "unknown option " + arg;
            return false;
        }
        // An inline value, even an empty one as in --scene=, keeps the next word from being
        // consumed; the callback then judges the empty string.
        if (found->takesValue && !inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value (" + found->valueName + ")";
                return false;
            }
            value = argv[++i];
        }
        std::string why;
        // Callbacks run at once, so options before a refused one stay applied.
        if (!found->apply(value, why)) {
            error = arg + ": " + why;
            return false;
        }
    }
    return true;
}

OptionParser::Apply NonEmpty(std::string& target, std::string whyEmpty) {
    // Holds target by reference, so the target must outlive every use of the callback.
    return [&target, whyEmpty = std::move(whyEmpty)](const std::string& v, std::string& error) {
        if (v.empty()) {
            error = whyEmpty;
            return false;
        }
        target = v;
        return true;
    };
}

std::string OptionParser::Help(const std::string& program) const {
    std::ostringstream out;
    out << "usage: " << program << " [options]\n";
    for (const auto& o : _options) {
        std::string left = o.name + (o.takesValue ? " " + o.valueName : "");
        out << "  " << left;
        // A left part of 12 characters gets 14 spaces here plus the one below; at 26 or more just
        // that one remains.
        for (size_t n = left.size(); n < 26; ++n) out << ' ';
        out << ' ' << o.help << '\n';
    }
    return out.str();
}

}  // namespace App
