#pragma once

#include <functional>
#include <string>

#include "devtools/figures/FigureSources.h"

namespace Figures {

// JSON laid out so that a diff names what changed: containers down to a depth one member a line,
// deeper ones on the line of their member. `depthOf` says, for each member of the top object by
// its key, how many levels below it still break (0: the member is one line).
std::string LayOut(const Json& top, const std::function<int(const std::string& key)>& depthOf);

// A number rounded to four decimals, so that sums of fractions print as a person wrote them.
double Tidy(double value);

}  // namespace Figures
