// The native open and save dialogs. In automation mode with a queue file, the next queued
// answer stands in for the user, since WebDriver cannot reach a native dialog.

#include "shell/shell.h"

namespace brevanty::shell {

namespace {

// Carries the responder through the signal's user data; on_response takes ownership of it and
// deletes it.
struct PendingDialog {
    std::shared_ptr<commands::Responder> responder;
};

// Any response other than accept, such as cancel or close, resolves the call with no path rather
// than rejecting it; an accept that yields no filename does the same.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
    // Takes over the reference from gtk_file_chooser_native_new, so the dialog is released once
    // this answer is sent.
    g_autoptr(GtkNativeDialog) owned = dialog;  // made for this one answer
    std::optional<std::string> path;
    if (response == GTK_RESPONSE_ACCEPT) {
        g_autofree char* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(owned));
        if (file != nullptr) path = file;
    }
    pending->responder->resolve(app::dialog_answer_json(path));
}

// Each filter becomes one named GtkFileFilter, and each of its extensions is turned into a glob
// pattern by extension_pattern.
void add_filters(GtkFileChooser* chooser, const std::vector<app::DialogFilter>& filters) {
    for (const app::DialogFilter& filter : filters) {
        GtkFileFilter* file_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(file_filter, filter.name.c_str());
        for (const std::string& extension : filter.extensions) {
            gtk_file_filter_add_pattern(file_filter, app::extension_pattern(extension).c_str());
        }
        gtk_file_chooser_add_filter(chooser, file_filter);  // takes the floating reference
    }
}

void set_default_path(GtkFileChooser* chooser, const std::filesystem::path& default_path) {
    // For "/home/x/tree.ged" the folder becomes "/home/x" and the suggested name "tree.ged"; a
    // bare "tree.ged" sets only the name.
    if (default_path.has_parent_path()) {
        gtk_file_chooser_set_current_folder(chooser, default_path.parent_path().c_str());
    }
    if (default_path.has_filename()) gtk_file_chooser_set_current_name(chooser, default_path.filename().c_str());
}

// A failure to take a queued answer rejects the call instead of resolving it.
void answer_from_queue(const std::filesystem::path& queue, commands::Responder& responder) {
    auto answer = app::take_queued_dialog_answer(queue);
    if (!answer) return responder.reject(answer.error().message);
    responder.resolve(app::dialog_answer_json(*answer));
}

}  // namespace

void run_dialog(GtkWindow* parent, const app::DialogRequest& request, std::shared_ptr<commands::Responder> responder,
                const ShellOptions& options) {
    // With a queue, no dialog is built, so the request's filters and default path are ignored.
    if (options.automation && options.dialog_queue) return answer_from_queue(*options.dialog_queue, *responder);

    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        request.save ? "Save File" : "Open File", parent,
        request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    add_filters(chooser, request.options.filters);
    // Overwrite confirmation and the default path apply only to save dialogs; an open dialog never
    // uses the default path.
    if (request.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (request.options.default_path) set_default_path(chooser, *request.options.default_path);
    }
    // The responder is moved onto the heap here, and the call stays unanswered until the response
    // signal fires.
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), new PendingDialog{std::move(responder)});
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace brevanty::shell
