// The application configuration and the context the shell is run with: identity, the one
// window, the content security policy, the asset table and the window icon images.
// Everything is fixed at build time; nothing is read from a file.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset_table.h"
#include "app/page_origin.h"
#include "app/setup.h"
#include "core/result.h"

namespace brevanty::app {

inline constexpr std::string_view product_name = "Brevanty";
inline constexpr std::string_view app_version = "0.1.0";
inline constexpr std::string_view app_description = "Local-first family tree research assistant";
inline constexpr std::string_view app_authors = "Ardenvale";
inline constexpr std::string_view package_name = "brevanty";

// Served in the Content-Security-Policy header of every HTML answer. Scripts, fonts and
// requests stay on the page's own origin; images may also be data: URLs (portraits arrive so);
// inline styles are allowed for the dialog library's scroll lock.
inline constexpr std::string_view content_security_policy =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self'; "
    "connect-src 'self'";

struct WindowConfig {
    std::string label = "main";
    std::string start_page = "index.html";
    std::string title{product_name};
    int width = 1360;
    int height = 900;
    int min_width = 900;
    int min_height = 640;
    bool resizable = true;
};

struct AppConfig {
    std::string product_name{app::product_name};
    std::string version{app_version};
    std::string identifier{kAppIdentifier};
    std::string description{app_description};
    WindowConfig window;
    std::string content_security_policy{app::content_security_policy};
};

struct AppContext {
    AppConfig config;
    std::shared_ptr<const AssetTable> assets;
    // PNG images of the window icon, smallest first; empty when the build has none.
    std::vector<std::string> window_icons;
};

// The brand images the window icon is made of.
std::span<const std::string_view> window_icon_paths();

// Builds the context; keeps the table in one heap block.
AppContext build_app_context(AssetTable assets);

inline constexpr size_t context_thread_stack_size = 8 * 1024 * 1024;

// Runs build_app_context on a thread of its own with an 8 MiB stack and joins it at once. Fails
// with "unable to create thread with 8MiB stack: <system error>" or with the line reporting that
// the context failed while it was built.
Result<AppContext> build_app_context_on_thread(AssetTable assets);

}  // namespace brevanty::app
