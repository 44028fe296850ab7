/*
 * Tests whether WebKit's page helper is an executable file and, as a separate step, tells the user
 * in a modal dialog how to install the runtime. The check shows nothing itself and returns the
 * path it tried, leaving the dialog to the caller. GTK must be initialised before the dialog is
 * shown.
 */
#include "platform/gtk/missing_runtime.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

namespace rvb::platform::gtk {

Result<void> check_web_view_runtime() {
  // WebKit itself honours WEBKIT_EXEC_PATH when it looks for its helpers.
  const char* override_dir = std::getenv("WEBKIT_EXEC_PATH");
  // An empty variable counts as unset and falls back to the built-in directory.
  std::string dir = override_dir && *override_dir ? override_dir : RVB_WEBKIT_EXEC_DIR;
  std::string helper = dir + "/WebKitWebProcess";
  if (!g_file_test(helper.c_str(), G_FILE_TEST_IS_EXECUTABLE)) {
    return fail("the WebKitGTK web view runtime could not be found (" + helper + ")");
  }
  return {};
}

void show_missing_runtime_dialog() {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                             "The WebKitGTK web view runtime could not be found.");
  gtk_window_set_title(GTK_WINDOW(dialog), "Ravelbloom");
  gtk_message_dialog_format_secondary_markup(
      GTK_MESSAGE_DIALOG(dialog),
      "Ravelbloom needs the WebKitGTK runtime (webkit2gtk-4.1) to show its window. Please install it "
      "from your distribution, see <a href=\"https://webkitgtk.org/\">https://webkitgtk.org/</a>, and start "
      "Ravelbloom again.\n\nIt may be installed for another user account, but it is not available for this one.");
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(dialog));
  // The dialog's own loop has ended, so pending events are run here to take it off the screen.
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace rvb::platform::gtk
