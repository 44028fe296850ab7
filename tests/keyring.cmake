# The vault password: the command and credential encoding (in-memory store),
# the key function (RFC 9106, Debian's argon2 tool), the start-up setup, and the
# Secret Service store against a private gnome-keyring.
set(dir ${CMAKE_CURRENT_LIST_DIR})
rvb_add_test(keyring_test
  SOURCES ${dir}/keyring_password_test.cpp ${dir}/keyring_vault_key_test.cpp
  LIBS rvb_keyring)

# Run through the private keyring wrapper, and once more with no reachable bus.
add_executable(keyring_secret_service_test ${dir}/keyring_secret_service_test.cpp)
target_link_libraries(keyring_secret_service_test PRIVATE rvb_platform_credentials GTest::gtest GTest::gtest_main)
pkg_check_modules(RVB_TEST_LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(keyring_secret_service_test PRIVATE PkgConfig::RVB_TEST_LIBSECRET)
add_test(NAME keyring_secret_service
         COMMAND ${dir}/../scripts/with-keyring $<TARGET_FILE:keyring_secret_service_test>
                 --gtest_filter=SecretService.*)
# A locked keyring whose unlock prompt cannot appear (no display): its own
# keyring, since it stays locked afterwards.
add_test(NAME keyring_secret_service_locked
         COMMAND env -u DISPLAY ${dir}/../scripts/with-keyring $<TARGET_FILE:keyring_secret_service_test>
                 --gtest_filter=SecretServiceLocked.*)
add_test(NAME keyring_secret_service_unreachable
         COMMAND $<TARGET_FILE:keyring_secret_service_test> --gtest_filter=SecretServiceUnreachable.*)
set_tests_properties(keyring_secret_service_unreachable PROPERTIES
                     ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/rvb-test-bus")
