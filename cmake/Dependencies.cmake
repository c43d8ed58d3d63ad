# Every third-party dependency is found here, REQUIRED, so a missing package fails the configure
# step with its name. The packages come from tools/debian-packages.txt.
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
