# The host request channel: refusals, argument checks, operations, worker pool,
# the reply rules.
rvb_add_test(bridge_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bridge/fake_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/channel_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/operations_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/vault_requests_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/reply_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bridge/navigation_rule_test.cpp
  LIBS rvb_bridge_core rvb_bridge_reply)

# The channel as an application service, with a recording window host.
if(TARGET rvb_app)
  rvb_add_test(bridge_service_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/bridge/service_test.cpp LIBS rvb_bridge)
endif()

# A build of the real host that serves a probe document instead of the UI, for
# the end-to-end check that the bridge exists before a document's first script.
if(TARGET rvb_platform AND TARGET rvb_app AND COMMAND rvb_embed_ui)
  rvb_embed_ui(RVB_BRIDGE_PROBE_UI ${CMAKE_CURRENT_LIST_DIR}/e2e/bridge_probe/ui bridge_probe_ui)
  add_executable(ravelbloom-bridge-probe ${CMAKE_CURRENT_LIST_DIR}/e2e/bridge_probe/probe_host.cpp
                                         ${RVB_BRIDGE_PROBE_UI})
  target_link_libraries(ravelbloom-bridge-probe PRIVATE rvb_bridge rvb_app rvb_assets rvb_platform)
endif()
