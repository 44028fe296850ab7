# Start-up order, the service registry, panics and data folders, with a
# recording stand-in for the window system.
rvb_add_test(app_test SOURCES app_test.cpp LIBS rvb_app)

# The GTK backend in a real web view; needs a display, so scripts/test-host-e2e
# runs it under Xvfb instead of CTest.
rvb_embed_ui(RVB_CHANNEL_UI_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/channel-ui channel_ui)
add_executable(platform_channel_test e2e/platform_channel_test.cpp ${RVB_CHANNEL_UI_SOURCE})
target_link_libraries(platform_channel_test PRIVATE rvb_platform rvb_assets PkgConfig::RVB_WEBKIT
                      nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
