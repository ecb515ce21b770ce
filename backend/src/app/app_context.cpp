/*
 * Builds the application context from the asset table, either on the calling thread or on a new
 * thread with an 8 MiB stack that is joined at once. The two threads share a ContextJob on the
 * caller's stack: the caller fills in assets and the new thread fills in context. An empty context
 * after the join means the build threw.
 */
#include "app/app_context.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>

#include <fmt/format.h>

namespace brevanty::app {

namespace {

constexpr std::string_view icon_paths[] = {
    "/brand/app-icon-16.png", "/brand/app-icon-24.png", "/brand/app-icon-32.png",
    "/brand/app-icon-48.png", "/brand/app-icon-64.png", "/brand/app-icon-256.png",
};

struct ContextJob {
    std::optional<AssetTable> assets;
    std::optional<AppContext> context;
};

void* context_creation_thread(void* arg) {
    auto* job = static_cast<ContextJob*>(arg);
    try {
        job->context = build_app_context(std::move(*job->assets));
    } catch (...) {
        // Reported by the joining thread as a context that could not be built.
    }
    return nullptr;
}

}  // namespace

std::span<const std::string_view> window_icon_paths() {
    return icon_paths;
}

AppContext build_app_context(AssetTable assets) {
    AppContext context;
    auto table = std::make_shared<const AssetTable>(std::move(assets));
    // An icon image that is missing or does not decode is left out; no icon at all is allowed.
    for (std::string_view path : icon_paths) {
        // Icons keep the order of icon_paths, so the vector stays smallest first.
        if (auto png = table->look_up(path)) context.window_icons.push_back(std::move(*png));
    }
    context.assets = std::move(table);
    return context;
}

Result<AppContext> build_app_context_on_thread(AssetTable assets) {
    ContextJob job;
    job.assets = std::move(assets);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, context_thread_stack_size);
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, context_creation_thread, &job);
    pthread_attr_destroy(&attributes);
    // pthread_create returns its error number instead of setting errno, so that number is what
    // strerror formats.
    if (error != 0) {
        return fail(
            fmt::format("unable to create thread with 8MiB stack: {} (os error {})", std::strerror(error), error));
    }
    // The job lives on this stack, so the thread must be done with it before the job is read or
    // the function returns.
    pthread_join(thread, nullptr);
    if (!job.context) return fail("the generated application context panicked during creation");
    return std::move(*job.context);
}

}  // namespace brevanty::app
