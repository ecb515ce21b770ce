/*
 * Checks that building the app context from an embedded asset table gives the fixed product and
 * window configuration, serves decompressed assets, and gathers window icon images. The first test
 * uses the builder that runs on a thread and returns an error message on failure. The second uses
 * the direct builder and shows that an icon whose stream does not decode is skipped.
 */
#include "app/app_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brotli_stream.h"

using namespace brevanty::app;

TEST(AppContext, HoldsTheFixedConfiguration) {
    const std::string page = brotli_stream("<!doctype html>");
    const AssetEntry entries[] = {{"/index.html", page}};
    auto context = build_app_context_on_thread(AssetTable(entries));
    // On failure the builder's error message is printed with the assertion.
    ASSERT_TRUE(context) << context.error().message;
    const AppConfig& config = context->config;
    EXPECT_EQ(config.product_name, "Brevanty");
    EXPECT_EQ(config.version, "0.1.0");
    EXPECT_EQ(config.identifier, "io.ardenvale.brevanty");
    EXPECT_EQ(config.window.label, "main");
    EXPECT_EQ(config.window.start_page, "index.html");
    EXPECT_EQ(config.window.title, "Brevanty");
    // Comparing pairs checks both numbers of a size together, so a failure shows width and height
    // at once.
    EXPECT_EQ(std::pair(config.window.width, config.window.height), std::pair(1360, 900));
    EXPECT_EQ(std::pair(config.window.min_width, config.window.min_height), std::pair(900, 640));
    EXPECT_EQ(config.content_security_policy,
              "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self'; "
              "connect-src 'self'");
    ASSERT_TRUE(context->assets);
    // look_up yields the decompressed text, not the stored brotli stream.
    EXPECT_EQ(context->assets->look_up("/index.html"), "<!doctype html>");
    EXPECT_TRUE(context->window_icons.empty());  // a build without icon images still starts
}

TEST(AppContext, TakesTheWindowIconImagesSmallestFirst) {
    // Out of order on purpose: the table is sorted by path, the icons by size.
    const std::string small = brotli_stream("png-16"), large = brotli_stream("png-256"), broken = "not brotli",
                      page = brotli_stream("<!doctype html>");
    const AssetEntry entries[] = {
        {"/brand/app-icon-16.png", small},
        {"/brand/app-icon-256.png", large},
        {"/brand/app-icon-32.png", broken},
        {"/index.html", page},
    };
    AppContext context = build_app_context(AssetTable(entries));
    // The 32-pixel entry is not a brotli stream and drops out; by path "256" sorts before "32", so
    // the result order comes from the icon sizes, 16 then 256.
    EXPECT_EQ(context.window_icons, (std::vector<std::string>{"png-16", "png-256"}));
}
