/*
 * Implements the GEDCOM test helpers: a unique temporary folder that is deleted with everything in
 * it, files written into that folder, ZIP archives built with libzip, and wrappers that frame
 * record lines as a GEDCOM text and parse it. parse_text writes the text into a TempDir that
 * exists only for the call, so the parser always reads a real file from disk. parse_failure builds
 * on parse_text and keeps only the error message.
 */
#include "support.h"

#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brevanty::gedcom_test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gedcom-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern holds the created path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path target = path_ / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + target.string());
    return target.string();
}

void write_zip(const std::string& path, const std::vector<ZipItem>& items) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    for (const ZipItem& item : items) {
        zip_int64_t index;
        if (item.folder) {
            index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // With freep 0, libzip neither copies nor frees the buffer and reads it at zip_close,
            // so the items must stay alive until then.
            zip_source_t* source = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
            index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) throw std::runtime_error(std::string("zip add failed: ") + zip_strerror(archive));
        if (item.encrypted &&
            zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "secret") != 0)
            throw std::runtime_error(std::string("zip encryption failed: ") + zip_strerror(archive));
    }
    // Entries are only written to disk at zip_close, so add and encryption errors can also show up
    // here.
    if (zip_close(archive) != 0) throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(archive));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string test_data(std::string_view name) {
    return std::string(BREVANTY_TEST_DATA_DIR) + "/" + std::string(name);
}

std::string gedcom(std::string_view records) {
    // For example, gedcom("0 @I1@ INDI\n") gives "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n0 TRLR\n", so
    // the records must end in their own newline.
    return "0 HEAD\n1 CHAR UTF-8\n" + std::string(records) + "0 TRLR\n";
}

Result<ParsedGedcom> parse_text(std::string_view text) {
    TempDir dir;
    return parse_gedcom_file(dir.write("tree.ged", text));
}

std::string parse_failure(std::string_view text) {
    const Result<ParsedGedcom> parsed = parse_text(text);
    return parsed ? std::string() : parsed.error().message;
}

}  // namespace brevanty::gedcom_test
