# Reads build-settings.json; the environment variables RVB_API_BASE_URL,
# RVB_PUBLIC_WEBSITE, RVB_WEB_APP_ORIGIN, RVB_APP_IDENTIFIER, RVB_WALLET_PROJECT_ID,
# RVB_WALLET_RELAY_URL and RVB_CHAIN_RPC_URLS (or -D cache entries of the same names)
# override single values, exactly as the UI build does. RVB_CHAIN_RPC_URLS is JSON text.
file(READ ${CMAKE_SOURCE_DIR}/build-settings.json RVB_SETTINGS_JSON)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/build-settings.json)

function(rvb_setting var json_key env_name)
  string(JSON value GET "${RVB_SETTINGS_JSON}" ${json_key})
  if(DEFINED ${env_name} AND NOT "${${env_name}}" STREQUAL "")
    set(value "${${env_name}}")
  elseif(DEFINED ENV{${env_name}} AND NOT "$ENV{${env_name}}" STREQUAL "")
    set(value "$ENV{${env_name}}")
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

rvb_setting(RVB_PRODUCT_NAME productName RVB_PRODUCT_NAME_OVERRIDE)
rvb_setting(RVB_VERSION version RVB_VERSION_OVERRIDE)
rvb_setting(RVB_API_BASE_URL apiBaseUrl RVB_API_BASE_URL)
rvb_setting(RVB_PUBLIC_WEBSITE publicWebsite RVB_PUBLIC_WEBSITE)
rvb_setting(RVB_WEB_APP_ORIGIN webAppOrigin RVB_WEB_APP_ORIGIN)
rvb_setting(RVB_APP_IDENTIFIER appIdentifier RVB_APP_IDENTIFIER)
rvb_setting(RVB_WALLET_RELAY_URL walletRelayUrl RVB_WALLET_RELAY_URL)
rvb_setting(RVB_CHAIN_RPC_URLS chainRpcUrls RVB_CHAIN_RPC_URLS)
rvb_setting(RVB_SCRIPT_NONCE_PLACEHOLDER scriptNoncePlaceholder RVB_SCRIPT_NONCE_PLACEHOLDER_OVERRIDE)
rvb_setting(RVB_STYLE_NONCE_PLACEHOLDER styleNoncePlaceholder RVB_STYLE_NONCE_PLACEHOLDER_OVERRIDE)
message(STATUS "Ravelbloom API base URL: ${RVB_API_BASE_URL}")
