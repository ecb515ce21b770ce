// The front end compiled into the program: one brotli stream per file of ui/dist, keyed by the
// file's absolute URL path, and the rules by which the app:// scheme serves them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brevanty::app {

struct AssetEntry {
    std::string_view path;    // "/assets/index-XXXXXXXX.js"; begins with "/"
    std::string_view brotli;  // one complete brotli stream of the file's bytes
};

// The table generated from ui/dist at build time, sorted by path (byte order). Defined by the
// generated source of the `brevanty_assets` library.
std::span<const AssetEntry> embedded_assets();

// The start page: always in the table, and the answer for every path that names no file.
inline constexpr std::string_view start_page_path = "/index.html";

struct ServedAsset {
    std::string path;   // the table key that answered
    std::string bytes;  // decompressed
};

class AssetTable {
public:
    // The entries must be sorted by path; the table keeps a view of them, not a copy.
    explicit AssetTable(std::span<const AssetEntry> sorted_entries) : entries_(sorted_entries) {}

    // The file's bytes; none when the path is no key or its stream does not decode.
    std::optional<std::string> look_up(std::string_view path) const;

    // Every entry, still compressed.
    std::span<const AssetEntry> list() const { return entries_; }

    // Answers a request path: one trailing "/" is dropped, then the path itself, the path with
    // ".html", the path with "/index.html" and finally the start page are tried in that order.
    // None only when not even the start page decodes.
    std::optional<ServedAsset> serve(std::string_view request_path) const;

private:
    const AssetEntry* find(std::string_view path) const;
    std::span<const AssetEntry> entries_;
};

// The Content-Type of a served file, from its extension (".js" and ".mjs" are text/javascript).
std::string_view mime_type_for(std::string_view path);

// Decompresses one complete brotli stream; none when it is not one.
std::optional<std::string> brotli_decompress(std::string_view stream);

}  // namespace brevanty::app
