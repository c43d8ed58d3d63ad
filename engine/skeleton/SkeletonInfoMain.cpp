// skeleton-info FILE: what a skeleton file holds, or why it cannot be read (exit 1).
#include <iostream>

#include "engine/core/Debug.h"
#include "engine/skeleton/SkeletonInfo.h"
#include "engine/skeleton/SkeletonJson.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: skeleton-info FILE\n";
        return 2;
    }
    // The listing says all the loader would log (its warning is the "unapplied" line).
    Engine::Debug::SetSink([](Engine::ELogType, std::string_view) {});
    const Engine::SkeletonLoadResult result = Engine::SkeletonJson::ReadFile(argv[1]);
    if (!result) {
        std::cerr << result.error << '\n';
        return 1;
    }
    Engine::WriteSkeletonInfo(*result.data, std::cout);
    return 0;
}
