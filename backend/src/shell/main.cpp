// Process entry: builds the context on its own thread, opens the window "main", runs the setup
// step and the GTK main loop. Every start-up failure ends the process with exit status 101.

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "app/setup.h"
#include "research/services.h"
#include "shell/shell.h"

namespace brevanty::shell {

void panic(std::string_view message, std::source_location where) {
    std::string file = std::filesystem::path(where.file_name()).filename().string();
    std::fprintf(stderr, "thread 'main' panicked at %s:%u:%u:\n%.*s\n", file.c_str(), where.line(), where.column(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::_Exit(101);
}

namespace {

int run_application(int argc, char** argv) {
    auto options = app::parse_launch_options(std::span<const char* const>(argv, argc).subspan(argc > 0 ? 1 : 0));
    if (!options) panic(fmt::format("error while running Brevanty: {}", options.error().message));

    auto context = app::build_app_context_on_thread(app::AssetTable(app::embedded_assets()));
    if (!context) panic(context.error().message);

    // WebKit's processes inherit this, so it is set before the first of them starts; a value the
    // user set is kept. On a GPU, painting stays on the GPU.
    if (!app::has_gpu_render_node("/dev/dri")) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);

    g_set_prgname(app::package_name.data());
    g_set_application_name(context->config.product_name.c_str());
    if (!gtk_init_check(nullptr, nullptr)) panic("error while running Brevanty: cannot open the display");

    PageBridge bridge(*options);
    create_main_window(*context, *options, bridge);

    // Only automation mode may name the gazetteer and the model server: the end-to-end tests
    // bring their own.
    auto state = app::setup_hook(app::SetupOptions{
        .data_dir = std::nullopt, .gazetteer = options->gazetteer, .model_server = options->model_server});
    if (!state) app::exit_after_setup_failure(state.error());
    state->url_opener = make_url_opener();
    // Likewise only automation mode may send the research searches to a fake of the services.
    if (options->research_url)
        state->research = std::make_shared<const research::ResearchServices>(
            research::ResearchServices::all_at(*options->research_url));
    bridge.set_state(std::make_shared<const commands::AppState>(std::move(*state)));

    gtk_main();
    return 0;
}

}  // namespace

}  // namespace brevanty::shell

int main(int argc, char** argv) {
    return brevanty::shell::run_application(argc, argv);
}
