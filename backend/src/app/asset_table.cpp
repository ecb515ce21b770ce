/*
 * Serves the embedded front end: a binary search finds a file in the path-sorted table, and each
 * lookup decompresses that entry's brotli stream again. serve maps a request path onto table keys
 * in a fixed fallback order that ends at the start page. mime_type_for picks the Content-Type from
 * the last extension of the file name.
 */
#include "app/asset_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include <brotli/decode.h>

#include "core/text.h"

namespace brevanty::app {

std::optional<std::string> brotli_decompress(std::string_view stream) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (state == nullptr) return std::nullopt;
    std::string out;
    std::array<uint8_t, 64 * 1024> buffer{};
    size_t available_in = stream.size();
    auto next_in = reinterpret_cast<const uint8_t*>(stream.data());
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    // Each pass fills at most the 64 KiB buffer and appends what was written. All input is handed
    // over at the first call, so the loop goes on only while the decoder wants more output space.
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        size_t available_out = buffer.size();
        uint8_t* next_out = buffer.data();
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    }
    BrotliDecoderDestroyInstance(state);
    // A stream that ends early, or has bytes after its end, is no complete stream.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
    return out;
}

const AssetEntry* AssetTable::find(std::string_view path) const {
    // lower_bound needs entries_ in byte order by path, and it only finds the first entry not
    // below the key, so the match is confirmed next.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const AssetEntry& entry, std::string_view key) { return entry.path < key; });
    if (it == entries_.end() || it->path != path) return nullptr;
    return &*it;
}

std::optional<std::string> AssetTable::look_up(std::string_view path) const {
    const AssetEntry* entry = find(path);
    if (entry == nullptr) return std::nullopt;
    return brotli_decompress(entry->brotli);
}

std::optional<ServedAsset> AssetTable::serve(std::string_view request_path) const {
    std::string path(request_path);
    if (path.ends_with('/')) path.pop_back();
    // For a request of "/", the candidates are "", ".html", "/index.html" and the start page, and
    // the third answers. For "/docs/", they are "/docs", "/docs.html", "/docs/index.html" and the
    // start page.
    const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html",
                                                   std::string(start_page_path)};
    for (const std::string& candidate : candidates) {
        if (auto bytes = look_up(candidate)) return ServedAsset{candidate, std::move(*bytes)};
    }
    return std::nullopt;
}

std::string_view mime_type_for(std::string_view path) {
    static constexpr std::pair<std::string_view, std::string_view> types[] = {
        {".html", "text/html"},
        {".htm", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".geojson", "application/geo+json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/vnd.microsoft.icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".ttf", "font/ttf"},
        {".wasm", "application/wasm"},
        {".txt", "text/plain"},
    };
    size_t slash = path.rfind('/');
    // Only the last path segment is searched for a dot, so "/v1.2/readme" has no extension and
    // gets application/octet-stream.
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        for (const auto& [suffix, type] : types) {
            // The whole text from the last dot must equal a suffix, ignoring ASCII case:
            // "LOGO.PNG" gives image/png, and ".geojson" never matches ".json".
            if (equals_ignoring_ascii_case(name.substr(dot), suffix)) return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace brevanty::app
