# The platform layer's OS pieces (folders, random source) and both path styles.
rvb_add_test(platform_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp ${CMAKE_CURRENT_LIST_DIR}/platform_paths_test.cpp
  LIBS rvb_platform_os)

# No platform library is included outside its backend folder; the fixture
# shows the check catching strays (and leaving the backend folder alone).
set(check ${CMAKE_SOURCE_DIR}/scripts/check-platform-includes)
add_test(NAME platform_includes COMMAND ${check} ${CMAKE_SOURCE_DIR}/src)
set(fixture ${CMAKE_CURRENT_LIST_DIR}/fixtures/platform-includes)
add_test(NAME platform_includes_catches_strays
         COMMAND bash -c "out=$(\"$0\" \"$1\"); rc=$?; echo \"$out\"; [ $rc -eq 1 ] && \
grep -q 'keyring/store.cpp:2:.*libsecret' <<<\"$out\" && grep -q 'bridge/channel.h:1:.*webkit2' <<<\"$out\" && \
grep -q 'vault/file.cpp:2:.*unistd' <<<\"$out\" && ! grep -q 'platform/posix/files.cpp' <<<\"$out\" && \
! grep -q 'platform/gtk/backend.cpp' <<<\"$out\"" ${check} ${fixture})

# How the web view draws on a machine without a GPU (header only, on WebKit's settings).
rvb_add_test(rendering_choice_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/rendering_choice_test.cpp
  LIBS PkgConfig::RVB_WEBKIT)
target_include_directories(rendering_choice_test PRIVATE ${CMAKE_SOURCE_DIR}/src)

# What the window does when its page's process keeps ending (header only).
rvb_add_test(page_recovery_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_recovery_test.cpp)
target_include_directories(page_recovery_test PRIVATE ${CMAKE_SOURCE_DIR}/src)
