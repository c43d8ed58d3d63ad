enable_testing()
include(GoogleTest)

# hospital_test(NAME SOURCES a_test.cpp ... LIBS lib ...)
# One test program per module; every test case runs in its own process through CTest, so
# process-wide state never leaks from one case into the next.
function(hospital_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} engine_testing GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE HOSPITAL_ASSETS_DIR="${HOSPITAL_ASSETS_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES ENVIRONMENT "TZ=UTC")
endfunction()

# hospital_bench(NAME SOURCES a_bench.cpp ... LIBS lib ...)
function(hospital_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
