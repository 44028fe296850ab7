#pragma once
// Answers the web view's requests for ravelbloom-ui://app/ from the catalog.

#include <webkit2/webkit2.h>

namespace rvb::assets {
class Catalog;
}

namespace rvb::platform::gtk {

void register_ui_scheme(WebKitWebContext* context, const assets::Catalog& catalog);

}  // namespace rvb::platform::gtk
