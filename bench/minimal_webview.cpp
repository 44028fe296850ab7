// The floor of the start-up, tap and idle benchmarks: the same window with a
// one-line page (or the page given as its argument) in a plain WebKitGTK web
// view, reporting its first paint like the host does. With RVB_AUTOMATION=1 WebKitWebDriver may drive it like the host, so
// the tap benchmark can load its floor page here through the same driver.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>

#include "platform/gtk/first_paint_probe.h"
#include "platform/gtk/rendering_choice.h"

namespace {

bool is_one(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer v) { return static_cast<WebKitWebView*>(v); }),
                   view);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Ravelbloom");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 840);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  const gboolean automation = is_one("RVB_AUTOMATION") ? TRUE : FALSE;
  WebKitWebContext* context = webkit_web_context_get_default();
  if (automation) webkit_web_context_set_automation_allowed(context, TRUE);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* probe = webkit_user_script_new(rvb::bench::kFirstPaintProbe, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, probe);
  webkit_user_script_unref(probe);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "is-controlled-by-automation", automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  rvb::platform::gtk::apply_rendering_choice(settings);
  if (is_one("RVB_REPORT_FIRST_PAINT")) rvb::platform::gtk::report_rendering(settings);
  if (automation) {
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
    // The end of the driver's session closes the window.
    g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer w) { gtk_widget_destroy(GTK_WIDGET(w)); }),
                     window);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  // A page to load instead of the one-line one (the idle benchmark's same-requests floor).
  if (argc > 1) {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  } else {
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p>Ravelbloom</p>", "about:blank");
  }
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
