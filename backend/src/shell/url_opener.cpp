// The window's URL opener: GIO's default handler for the address's scheme, launched
// asynchronously so the main loop never waits for the browser to start.
#include <cstdio>

#include <gio/gio.h>

#include "shell/shell.h"

namespace brevanty::shell {
namespace {

void on_launched(GObject*, GAsyncResult* result, gpointer) {
    g_autoptr(GError) error = nullptr;
    // The page already has its answer; a late failure can only be reported on the console.
    if (!g_app_info_launch_default_for_uri_finish(result, &error))
        std::fprintf(stderr, "Could not open the address: %s\n", error != nullptr ? error->message : "unknown error");
}

class GioUrlOpener : public commands::UrlOpener {
public:
    Status open_url(const std::string& url) override {
        // Refused at once when nothing on this system opens such addresses.
        g_autofree char* scheme = g_uri_parse_scheme(url.c_str());
        if (scheme == nullptr) return fail("The address has no scheme");
        g_autoptr(GAppInfo) handler = g_app_info_get_default_for_uri_scheme(scheme);
        if (handler == nullptr) return fail("No program is set up to open this kind of address");
        post_to_main(
            [url] { g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, on_launched, nullptr); });
        return {};
    }
};

}  // namespace

std::shared_ptr<commands::UrlOpener> make_url_opener() {
    return std::make_shared<GioUrlOpener>();
}

}  // namespace brevanty::shell
