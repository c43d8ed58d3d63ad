#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tovix::Module::Localize {

// A record XmlManager can fill from the attributes of one element (local names, document order).
class IXmlReadableData {
public:
    virtual ~IXmlReadableData() = default;
    virtual void Initialize(const std::vector<std::pair<std::string, std::string>>& attributes) = 0;
};

}  // namespace Tovix::Module::Localize
