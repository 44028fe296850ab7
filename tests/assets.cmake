# Asset lookup, content types and the content policy, against a small fixture
# UI embedded with the real generator, plus checks of the built UI's table.
rvb_embed_ui(RVB_FIXTURE_UI_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ui fixture_ui)
rvb_add_test(assets_test
  SOURCES assets_test.cpp ${RVB_FIXTURE_UI_SOURCE}
  LIBS rvb_assets rvb_assets_ui OpenSSL::Crypto)
