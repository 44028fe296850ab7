#include "assets/app_catalog.h"

namespace rvb::assets {

const Catalog& app_catalog() {
  static const Catalog catalog(embedded_ui(), PolicyConfig{origin_of(RVB_API_BASE_URL),
                                                           RVB_SCRIPT_NONCE_PLACEHOLDER,
                                                           RVB_STYLE_NONCE_PLACEHOLDER});
  return catalog;
}

}  // namespace rvb::assets
