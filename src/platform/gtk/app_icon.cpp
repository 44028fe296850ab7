/*
 * Decompresses the embedded logo, decodes it as PNG and gives three scaled copies to this window
 * and, as the default, to later ones. Each failure before scaling leaves the icon unchanged.
 */
#include "platform/gtk/app_icon.h"

#include "assets/catalog.h"

namespace rvb::platform::gtk {

void set_app_icon(GtkWindow* window, const assets::Catalog& catalog) {
  const assets::EmbeddedFile* logo = catalog.find("/logo.png");
  if (!logo) return;
  auto png = assets::Catalog::decompress(*logo);
  if (!png) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  const auto& bytes = png.value();
  bool loaded = loader && gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()),
                                                  bytes.size(), nullptr) &&
                gdk_pixbuf_loader_close(loader, nullptr);
  // The loader owns this pixbuf, so it is not released here and is used only while the loader
  // lives.
  GdkPixbuf* source = loaded ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (source) {
    GList* icons = nullptr;
    for (int size : {32, 128, 256}) {
      icons = g_list_append(icons, gdk_pixbuf_scale_simple(source, size, size, GDK_INTERP_BILINEAR));
    }
    gtk_window_set_icon_list(window, icons);
    gtk_window_set_default_icon_list(icons);
    // GTK holds its own references to the icons.
    g_list_free_full(icons, g_object_unref);
  }
  if (loader) g_object_unref(loader);
}

}  // namespace rvb::platform::gtk
