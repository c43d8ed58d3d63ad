# The logo, splash and privacy-consent scenes.
add_library(shell_scenes_start STATIC
    ${CMAKE_CURRENT_LIST_DIR}/LogoScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrivacyPolicyPopup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrivacyPolicyScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SplashScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartScenesTypes.cpp
)
target_include_directories(shell_scenes_start PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(shell_scenes_start
    PUBLIC shell_popup shell_server shell_utilities modules_localize modules_native modules_core engine_ui)

hospital_test(shell_scenes_start_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ScenesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/StartScenes_test.cpp
    LIBS shell_scenes_start shell_service_testing engine_content engine_headless)
