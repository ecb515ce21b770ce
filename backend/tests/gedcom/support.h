// Helpers of the GEDCOM tests: a temporary folder, files and ZIP archives written into it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/gedcom.h"

namespace brevanty::gedcom_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

    // Writes the bytes to the named file (folders on the way are made) and answers its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

struct ZipItem {
    std::string name;
    std::string content;
    bool folder = false;
    bool encrypted = false;
};

// Writes an archive with the entries in the given order, deflated.
void write_zip(const std::string& path, const std::vector<ZipItem>& items);

// The whole content of a file.
std::string read_file(const std::string& path);

// The path of a file of the shared test data ("gedcom/...").
std::string test_data(std::string_view name);

// A complete GEDCOM around the given record lines: HEAD first, TRLR last.
std::string gedcom(std::string_view records);

// Parses the text as the content of a file of its own.
Result<ParsedGedcom> parse_text(std::string_view text);

// The message of a text that fails to parse (empty when it parses).
std::string parse_failure(std::string_view text);

}  // namespace brevanty::gedcom_test
