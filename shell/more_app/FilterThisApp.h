#pragma once

#include <string>
#include <vector>

#include "shell/server/ServerManager.h"

namespace MoreApp {

// The entries of a service list without the ones that promote this very app.
template <class T>
std::vector<T> FilterThisApp(const std::vector<T>& entries) {
    const std::string self = Tovix::Module::Server::ServerManager::PackageName();
    std::vector<T> out;
    out.reserve(entries.size());
    for (const T& entry : entries)
        if (entry.package_name != self) out.push_back(entry);
    return out;
}

}  // namespace MoreApp
