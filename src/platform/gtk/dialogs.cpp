// Native file and folder pickers (the portal's when one runs).
#include "platform/gtk/gtk_shell_impl.hpp"

namespace vq::platform::gtk {
namespace {

// What one open dialog needs until it is answered: allocated in choose, passed as the signal's
// data and freed in on_response. It holds our reference to the chooser, since GTK does not own a
// native dialog.
struct Pending {
  GtkFileChooserNative* chooser;
  DialogAnswer answer;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  std::optional<std::vector<std::filesystem::path>> chosen;
  // Cancelling, closing the dialog and any other response leave chosen without a value, and the
  // caller gets that as its answer.
  if (response == GTK_RESPONSE_ACCEPT) {
    chosen.emplace();
    // Both the list and its strings are ours to free: each string once copied, the list after the
    // loop.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* f = files; f; f = f->next) {
      chosen->emplace_back(static_cast<const char*>(f->data));
      g_free(f->data);
    }
    g_slist_free(files);
    // GTK leaves out files without a local path, so an accepted dialog can still give none; that
    // is answered like a cancel.
    if (chosen->empty()) chosen.reset();
  }
  // Released before the answer runs the caller's code; pending itself lives until this function
  // returns.
  g_object_unref(pending->chooser);
  pending->answer(std::move(chosen));
}

}  // namespace

void GtkShell::choose(const FileDialog& dialog, DialogAnswer answer) {
  require_main_thread("choose");
  // While closing no dialog opens, but the answer is still called so the caller is not left
  // waiting.
  if (closing_) {
    answer(std::nullopt);
    return;
  }
  GtkFileChooserAction action = dialog.kind == FileDialog::Kind::OpenFolder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                : dialog.kind == FileDialog::Kind::SaveFile ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* accept = dialog.kind == FileDialog::Kind::SaveFile ? "_Save" : "_Open";
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(dialog.title.empty() ? nullptr : dialog.title.c_str(),
                                                              nullptr, action, accept, "_Cancel");
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  // Folders and saves take one choice even when multiple is set.
  gtk_file_chooser_set_select_multiple(fc, dialog.kind == FileDialog::Kind::OpenFiles && dialog.multiple);
  if (dialog.kind == FileDialog::Kind::SaveFile) {
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
    if (!dialog.default_name.empty()) gtk_file_chooser_set_current_name(fc, dialog.default_name.c_str());
  }
  for (const auto& f : dialog.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& pattern : f.patterns) gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(fc, filter);  // takes the floating reference
  }
  auto* pending = new Pending{chooser, std::move(answer)};
  g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace vq::platform::gtk
