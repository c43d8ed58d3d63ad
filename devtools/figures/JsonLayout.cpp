/*
 * Prints JSON with line breaks only down to a depth chosen for each top member: LayOut writes the
 * outer object, and Write recurses until the depth is used up, then dumps the rest on one line.
 */
#include "devtools/figures/JsonLayout.h"

#include <cmath>

namespace Figures {

namespace {

void Write(const Json& value, int depth, int indent, std::string& out) {
    // Empty containers stay on one line at any depth.
    if (depth <= 0 || !value.is_structured() || value.empty()) {
        out += value.dump();
        return;
    }
    const bool object = value.is_object();
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        out += pad;
        // Dumping the key as JSON adds its quotes and escapes.
        if (object) out += Json(it.key()).dump() + ": ";
        Write(it.value(), depth - 1, indent + 2, out);
        out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + (object ? "}" : "]");
}

}  // namespace

std::string LayOut(const Json& top, const std::function<int(const std::string& key)>& depthOf) {
    std::string out = "{\n";
    size_t i = 0;
    for (auto it = top.begin(); it != top.end(); ++it, ++i) {
        out += "  " + Json(it.key()).dump() + ": ";
        Write(it.value(), depthOf(it.key()), 2, out);
        out += i + 1 < top.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

double Tidy(double value) {
    // For example, 0.1 + 0.2 gives 0.3.
    const double r = std::round(value * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

}  // namespace Figures
