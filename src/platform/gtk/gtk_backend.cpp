// GTK 3 window + WebKitGTK web view. Everything here runs on the GTK main
// thread except post_to_main().

#include "platform/gtk/gtk_backend.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <string>
#include <vector>

#include "assets/catalog.h"
#include "core/origin.h"
#include "platform/gtk/app_icon.h"
#if RVB_TEST_SWITCHES
#include "platform/gtk/first_paint_probe.h"
#endif
#include "platform/gtk/missing_runtime.h"
#include "platform/gtk/navigation_guard.h"
#include "platform/gtk/rendering_choice.h"
#include "platform/gtk/script_channel.h"
#include "platform/gtk/ui_scheme.h"
#include "platform/page_recovery.h"

namespace rvb::platform::gtk {
namespace {

// Runs one posted task on the main loop. The return value removes the source, so a task runs once,
// and GLib then calls delete_task on the same pointer.
gboolean run_task(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

// GLib calls this whenever the source goes away, so the heap copy made in post_to_main() is freed
// even if the task never ran.
void delete_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// WebKit starts a remote inspector server for every view when these are set.
// WebKitWebDriver reaches the test-only automation mode through the first, and
// the tap benchmark reads the engine's timeline through the second, so that
// mode keeps them (it hands the page to its driver anyway); nothing else does
// in a release build.
void honour_inspector_switches_of_debug_builds_only(bool automation) {
  if (RVB_DEVELOPER_TOOLS || automation) return;
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_SERVER");
}

#if RVB_TEST_SWITCHES
// "4.0.0" as major, minor, micro; missing or malformed parts are 0.
std::array<guint64, 3> version_numbers(const std::string& version) {
  std::array<guint64, 3> out{};
  const char* p = version.c_str();
  for (auto& n : out) {
    char* end = nullptr;
    n = g_ascii_strtoull(p, &end, 10);
    if (end == p || *end != '.') break;
    p = end + 1;
  }
  return out;
}
#endif

// Browser zoom hot keys (Ctrl with +, -, =, 0, and Ctrl with the wheel) are
// swallowed before the web view sees them.
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer) {
  // This handler sits on the window and runs before GTK passes the key to the focused view; TRUE
  // ends the event there. Other modifiers held with Ctrl make no difference, which matters on
  // layouts where plus needs Shift.
  if (!(event->state & GDK_CONTROL_MASK)) return FALSE;
  switch (event->keyval) {
    case GDK_KEY_plus: case GDK_KEY_minus: case GDK_KEY_equal: case GDK_KEY_0:
    case GDK_KEY_KP_Add: case GDK_KEY_KP_Subtract: case GDK_KEY_KP_0:
      return TRUE;
    default:
      return FALSE;
  }
}

// Connected to the view itself, so TRUE keeps its own scroll handling from running. Without Ctrl
// the event passes and the page scrolls normally.
gboolean on_scroll(GtkWidget*, GdkEventScroll* event, gpointer) {
  return (event->state & GDK_CONTROL_MASK) ? TRUE : FALSE;
}

// Files dropped on the window are taken here and never reach the page, which
// would otherwise navigate to them.
void on_drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint, guint time,
                           gpointer log) {
  // Null when the drop carries no URI list; g_strfreev() below accepts that.
  gchar** uris = gtk_selection_data_get_uris(data);
  // The log pointer serves only as a switch: non-null means print, and it is never dereferenced.
  if (uris && log) {
    for (gchar** u = uris; *u; ++u) g_printerr("dropped file taken by the host: %s\n", *u);
  }
  g_strfreev(uris);
  gtk_drag_finish(context, TRUE, FALSE, time);
}

class GtkBackend final : public Backend, public WindowHost {
 public:
  explicit GtkBackend(const BackendOptions& options) : options_(options) {
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", options.profile_dir.c_str(), "base-cache-directory", options.cache_dir.c_str(),
        nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    register_ui_scheme(context_, *options.assets);
    content_ = webkit_user_content_manager_new();
    guard_downloads(context_, &navigation_policy_);
#if RVB_TEST_SWITCHES
    if (options.automation) enable_automation();
    if (options.report_first_paint) {
      add_user_script(rvb::bench::kFirstPaintProbe);
      report_console_ = true;
    }
#endif
  }

  WindowHost& window_host() override { return *this; }

  Result<void> create_window(const WindowConfig& config) override {
    if (view_) return fail("the window " + config.label + " already exists");
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                         content_, "is-controlled-by-automation", automation_, nullptr));
    if (!view_) return fail("the web view could not be created");
    g_object_ref_sink(view_);
    configure_settings();
    guard_navigation(view_, &navigation_policy_);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, config.title.c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(window, config.centred ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
    gtk_window_set_resizable(window, config.resizable);
    gtk_widget_set_name(window_, config.label.c_str());
    set_app_icon(window, *options_.assets);

    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                       auto* backend = static_cast<GtkBackend*>(self);
                       backend->window_ = nullptr;
                       gtk_main_quit();
                     }), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key_press), nullptr);
    g_signal_connect(view_, "scroll-event", G_CALLBACK(on_scroll), nullptr);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
    // A script's window.close() or the end of an automation session closes the window.
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                       auto* backend = static_cast<GtkBackend*>(self);
                       if (backend->window_) gtk_widget_destroy(backend->window_);
                     }), this);
    take_file_drops();

    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    std::string uri = ui_origin() + "/" + config.document;
    webkit_web_view_load_uri(view_, uri.c_str());
    gtk_widget_show_all(window_);
    gtk_window_present(window);
    return {};
  }

  Result<void> run(std::function<void()> on_ready) override {
    // GTK is initialised and no event has been dispatched yet: this is the
    // ready point, so nothing the page asks for can arrive before on_ready ends.
    on_ready();
    // Without a window there is no destroy signal to call gtk_main_quit(), so the loop is skipped
    // rather than left running with nothing to end it.
    if (window_) gtk_main();
    return {};
  }

  // The script runs in the page's own world, in top frames of UI documents only, before the
  // document's scripts. The allow list points into the pattern string, so that string must live
  // until the script object has been made.
  void add_user_script(std::string source) override {
    const std::string pattern = ui_document_pattern();
    const gchar* allow[] = {pattern.c_str(), nullptr};
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
  }

  void add_message_handler(std::string channel, MessageHandler handler) override {
    auto context = std::make_unique<ChannelContext>();
    context->channel = std::move(channel);
    context->handler = std::move(handler);
    // Both callbacks look at this object when they are called, not now. A channel can therefore be
    // added before create_window(); main_view simply returns null until the view exists.
    context->post_to_main = [this](std::function<void()> task) { post_to_main(std::move(task)); };
    context->main_view = [this] { return view_; };
    install_channel(content_, std::move(context));
  }

  std::string script_post_function(std::string_view channel) const override {
    return post_function_source(std::string(channel));
  }

  void set_navigation_policy(NavigationPolicy policy) override { navigation_policy_ = std::move(policy); }

  void post_to_main(std::function<void()> task) override {
    // The task is always queued, never run inside this call, even when the caller is already on
    // the main thread. Default priority puts it level with ordinary events, where the usual idle
    // priority would let a busy page hold it back.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)), delete_task);
  }

  Result<void> open_uri(std::string_view uri) override {
    GError* error = nullptr;
    // A string_view need not end in a zero byte, which the C call requires, hence the copy.
    std::string text(uri);
    if (!g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error)) {
      std::string message = error ? error->message : "cannot open " + text;
      if (error) g_error_free(error);
      return fail(message);
    }
    return {};
  }

  std::string ui_origin() const override { return std::string(kUiOrigin); }

 private:
  void configure_settings() {
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, RVB_DEVELOPER_TOOLS && options_.developer_tools);
    // The page's console (and content policy reports) on stdout.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, RVB_TEST_SWITCHES && (report_console_ || options_.log_console));
    // Pages write to the clipboard on a press (copy buttons) but never read it:
    // other programs' clipboard text (addresses, seed phrases) stays theirs.
    webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
    webkit_settings_set_enable_media_stream(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_zoom_text_only(settings, FALSE);
    apply_rendering_choice(settings);
#if RVB_TEST_SWITCHES
    if (options_.report_first_paint) report_rendering(settings);
#endif
  }

  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
    // The host asked for this end itself, so it is neither counted nor answered with a reload.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    auto* backend = static_cast<GtkBackend*>(self);
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "exceeded its memory limit";
    // Monotonic time in microseconds, so changes to the wall clock cannot distort the spacing
    // between two ends.
    if (backend->recovery_.reload_after_end(g_get_monotonic_time())) {
      g_printerr("the page's process ended (%s); reloading the page\n", why);
      webkit_web_view_reload(view);
    } else {
      g_printerr("the page's process ended (%s) again; showing the stopped notice instead of reloading\n", why);
      // The notice loads as about:blank, which the UI pattern does not match, so no relay or user
      // script is injected into it.
      webkit_web_view_load_html(view, kPageStoppedNotice, "about:blank");
    }
  }

  void take_file_drops() {
    // The web view stops being a drop target; the window takes the drop.
    gtk_drag_dest_unset(GTK_WIDGET(view_));
    static GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_dest_set(window_, GTK_DEST_DEFAULT_ALL, targets, 1, GDK_ACTION_COPY);
    g_signal_connect(window_, "drag-data-received", G_CALLBACK(on_drag_data_received),
                     options_.log_console ? this : nullptr);
  }

#if RVB_TEST_SWITCHES
  // Test-only: lets WebKitWebDriver attach to our own view.
  void enable_automation() {
    automation_ = TRUE;
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session,
                                                                  gpointer self) {
                       auto* backend = static_cast<GtkBackend*>(self);
                       const auto version = version_numbers(backend->options_.version);
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, backend->options_.product_name.c_str());
                       webkit_application_info_set_version(info, version[0], version[1], version[2]);
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*,
                                                                                  gpointer self) {
                                          return static_cast<GtkBackend*>(self)->view_;
                                        }), self);
                     }), this);
  }
#endif

  BackendOptions options_;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  gboolean automation_ = FALSE;
  bool report_console_ = false;
  PageRecovery recovery_;
  NavigationPolicy navigation_policy_;
};

}  // namespace

// The order of steps matters: inspector variables go before WebKit is used, the program name is
// set before GTK starts, and the runtime check comes after GTK is up because its dialog needs a
// display.
Result<std::unique_ptr<Backend>> make_backend(const BackendOptions& options) {
  if (!options.assets) return fail("no embedded UI");
  honour_inspector_switches_of_debug_builds_only(options.automation);
  // The installed desktop entry is named after the identifier and gives it as
  // StartupWMClass; with the identifier as program name and class (WM_CLASS on
  // X11, the app id on Wayland) the desktop matches the window to our entry,
  // so it shows our name and icon rather than the executable's.
  if (!options.app_identifier.empty()) g_set_prgname(options.app_identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  // Initialisation derives the class from the program name with a capital first letter, so "demo"
  // would become "Demo"; setting it afterwards restores the exact identifier.
  if (!options.app_identifier.empty()) gdk_set_program_class(options.app_identifier.c_str());
  if (auto runtime = check_web_view_runtime(); !runtime) {
    show_missing_runtime_dialog();
    return fail(runtime.error());
  }
  return std::unique_ptr<Backend>(new GtkBackend(options));
}

}  // namespace rvb::platform::gtk
