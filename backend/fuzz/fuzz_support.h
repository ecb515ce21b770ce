// What the fuzz targets share: a scratch folder of the process and writing one input into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace brevanty::fuzz {

// A private folder under the temporary folder, made on first use and removed when the process
// ends normally (a crash leaves it for the post-mortem). The path is never destroyed: a static one
// was destroyed before the handler that removes the folder ran, since it was made after the handler
// was registered, and every run left its folder behind.
inline const std::filesystem::path& scratch_folder() {
    static const std::filesystem::path* folder = [] {
        std::filesystem::path base = std::filesystem::temp_directory_path() / "brevanty-fuzz-XXXXXX";
        std::string pattern = base.string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_folder(), ignored);
        });
        return new std::filesystem::path(pattern);
    }();
    return *folder;
}

// Writes the bytes as the scratch file `name` and answers its path.
inline std::string write_scratch_file(std::string_view name, const uint8_t* data, size_t size) {
    std::filesystem::path path = scratch_folder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) std::abort();
    return path.string();
}

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace brevanty::fuzz
