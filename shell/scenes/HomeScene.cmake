# The home scene and its popup chain.
add_library(shell_scenes_home STATIC
    ${CMAKE_CURRENT_LIST_DIR}/HomeScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HomeSceneTypes.cpp
)
target_include_directories(shell_scenes_home PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(shell_scenes_home
    PUBLIC shell_popup shell_server shell_utilities shell_more_app modules_localize modules_native modules_core
           engine_ui engine_skeleton)

hospital_test(shell_scenes_home_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ScenesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HomeScene_test.cpp
    LIBS shell_scenes_home shell_service_testing engine_content engine_headless
        # the home scene carries the hub's sound component
        hub_intro)
