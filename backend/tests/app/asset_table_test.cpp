/*
 * Exercises the embedded asset table: exact-path lookup of decompressed bytes, the serve fallback
 * that maps a request to a file or to the start page, the strictness of the brotli decoder, and
 * MIME types by extension. The fixture collects path and stream pairs, sorts them, and builds
 * entries from its own storage, so the streams stay alive as long as the fixture does.
 */
#include "app/asset_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brotli_stream.h"

using namespace brevanty::app;

namespace {

// A small table like the build's: streams kept alive by the fixture, entries sorted by path.
class AssetTableTest : public ::testing::Test {
protected:
    void add(std::string path, std::string stream) { streams_.push_back({std::move(path), std::move(stream)}); }
    // Sorting the pairs orders them by path first, which gives the sorted entries the table is
    // built from; clearing entries_ keeps a second call from doubling them.
    AssetTable table() {
        std::ranges::sort(streams_);
        entries_.clear();
        for (const auto& [path, stream] : streams_) entries_.push_back({path, stream});
        return AssetTable(entries_);
    }
    std::vector<std::pair<std::string, std::string>> streams_;
    std::vector<AssetEntry> entries_;
};

}  // namespace

TEST_F(AssetTableTest, LooksUpDecompressedBytesByExactPath) {
    std::string font(3000, '\0');
    // The formula gives byte values 0 to 250 in a shifting order, starting with a NUL at index 0,
    // so the font is binary and not one repeated byte.
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<char>(i * 7919 % 251);
    add("/index.html", brotli_stream("<!doctype html>"));
    add("/assets/font-0-abc.woff2", brotli_stream(font));
    AssetTable assets = table();
    EXPECT_EQ(assets.look_up("/assets/font-0-abc.woff2"), font);
    EXPECT_EQ(assets.look_up("/index.html"), "<!doctype html>");
    EXPECT_EQ(assets.look_up("/INDEX.HTML"), std::nullopt);  // keys compare byte for byte
    // A path without its leading slash is not found either.
    EXPECT_EQ(assets.look_up("index.html"), std::nullopt);
    // list reports one entry per added path.
    EXPECT_EQ(assets.list().size(), 2u);
}

TEST_F(AssetTableTest, ServesWithTheFallbackOrder) {
    add("/index.html", brotli_stream("start"));
    add("/about.html", brotli_stream("about page"));
    add("/docs/index.html", brotli_stream("docs index"));
    add("/maps/world.svg", brotli_stream("<svg/>"));
    add("/broken.js", "not a brotli stream");
    AssetTable assets = table();
    struct Case {
        const char* request;
        const char* path;
        const char* bytes;
    };
    // Each case gives a request, the path it resolves to and the bytes served: empty and root give
    // the start page, one trailing slash is dropped, a bare name gains .html or /index.html, and
    // anything unknown falls back to /index.html.
    const Case cases[] = {
        {"/", "/index.html", "start"},
        {"", "/index.html", "start"},
        {"/maps/world.svg", "/maps/world.svg", "<svg/>"},
        {"/maps/world.svg/", "/maps/world.svg", "<svg/>"},
        {"/about", "/about.html", "about page"},
        {"/docs", "/docs/index.html", "docs index"},
        {"/docs/", "/docs/index.html", "docs index"},
        {"/people/42", "/index.html", "start"},
        {"/assets/missing-1234.js", "/index.html", "start"},
        {"/broken.js", "/index.html", "start"},         // a stream that does not decode counts as missing
        {"/maps/world.svg//", "/index.html", "start"},  // only one trailing slash is dropped
    };
    for (const Case& c : cases) {
        // serve returns the resolved path with the bytes, so each case also checks which fallback
        // was taken.
        auto served = assets.serve(c.request);
        ASSERT_TRUE(served) << c.request;
        EXPECT_EQ(served->path, c.path) << c.request;
        EXPECT_EQ(served->bytes, c.bytes) << c.request;
    }
}

TEST_F(AssetTableTest, ServesNothingWhenTheStartPageDoesNotDecode) {
    add("/index.html", "garbage");
    // When the start page itself does not decode there is nothing left to fall back to, so serve
    // yields no value.
    EXPECT_EQ(table().serve("/"), std::nullopt);
}

TEST(BrotliDecompress, RefusesStreamsThatAreCutShortOrHaveTrailingBytes) {
    std::string text(10000, 'x');
    // Every seventh byte becomes a letter, so the text is not one long run of the same byte.
    for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
    std::string stream = brotli_stream(text);
    EXPECT_EQ(brotli_decompress(stream), text);
    // Dropping the last byte leaves the stream unfinished, and one extra byte after its end is
    // refused as well.
    EXPECT_EQ(brotli_decompress(stream.substr(0, stream.size() - 1)), std::nullopt);
    EXPECT_EQ(brotli_decompress(stream + "x"), std::nullopt);
    // Empty input is not a stream at all, while the stream made from an empty text decodes to an
    // empty result.
    EXPECT_EQ(brotli_decompress(""), std::nullopt);
    EXPECT_EQ(brotli_decompress(brotli_stream("")), "");
}

TEST(MimeTypeFor, NamesTheTypesThePageUses) {
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-0wwsNhKi.js", "text/javascript"},
        {"/assets/worker.mjs", "text/javascript"},
        {"/assets/index-ErLxQ9RV.css", "text/css"},
        {"/assets/font-3-DkewdGEa.woff2", "font/woff2"},
        {"/brand/favicon.svg", "image/svg+xml"},
        {"/brand/favicon.ico", "image/vnd.microsoft.icon"},
        {"/brand/app-icon-16.png", "image/png"},
        {"/maps/countries.geojson", "application/geo+json"},
        {"/data.JSON", "application/json"},
        {"/noextension", "application/octet-stream"},
        {"/assets.d/readme", "application/octet-stream"},
    };
    // The cases show that the extension match ignores letter case and looks only at the last path
    // component, so a dot in a folder name gives the fallback type.
    for (const auto& [path, type] : cases) EXPECT_EQ(mime_type_for(path), type) << path;
}
