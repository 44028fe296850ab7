# The vault: age container (C2SP/CCTV vectors, Debian's age tool), vault file,
# vault service.
find_package(ZLIB REQUIRED)
pkg_check_modules(RVB_TEST_BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)
set(dir ${CMAKE_CURRENT_LIST_DIR})
rvb_add_test(vault_test
  SOURCES ${dir}/vault_age_test.cpp ${dir}/vault_age_interop_test.cpp ${dir}/vault_file_test.cpp
          ${dir}/vault_service_test.cpp
  LIBS rvb_vault ZLIB::ZLIB PkgConfig::RVB_TEST_BROTLIENC util)
target_compile_definitions(vault_test PRIVATE RVB_AGE_VECTORS_DIR="${dir}/fixtures/age-cctv")

# The Linux half of the vault exchange with the Windows build
# (scripts/test-windows runs both).
add_executable(vault_exchange ${dir}/vault_exchange_tool.cpp)
target_link_libraries(vault_exchange PRIVATE rvb_keyring)
