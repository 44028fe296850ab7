# The host request channel: refusals, argument checks, operations, worker pool.
rvb_add_test(bridge_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bridge/fake_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/channel_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/operations_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/vault_requests_test.cpp
  LIBS rvb_bridge)
