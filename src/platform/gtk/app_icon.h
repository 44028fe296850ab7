#pragma once
// The application icon, drawn from the UI's own logo at 32, 128 and 256 pixels.

#include <gtk/gtk.h>

namespace rvb::assets {
class Catalog;
}

namespace rvb::platform::gtk {

void set_app_icon(GtkWindow* window, const assets::Catalog& catalog);

}  // namespace rvb::platform::gtk
