/*
 * Searches on from just past each separator until none is left, so text without one comes back
 * whole as the only piece.
 */
#include "stage/common/SplitAt.h"

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        pieces.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return pieces;
        begin = end + 1;
    }
}
