// Helpers of the archive and import tests: a store in a temporary folder, files and ZIP archives
// written and read back, and a whole tree read through the store's own reads.
#pragma once

#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

#include "db/attachments.h"
#include "db/change_log.h"
#include "db/people.h"
#include "db/relationships.h"
#include "db/sources.h"
#include "db/store.h"
#include "db/tree_db.h"

namespace brevanty::archive_test {

namespace fs = std::filesystem;

template <typename T>
std::string error_of(const Result<T>& result) {
    return result ? std::string("ok") : result.error().message;
}

inline std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void write_file(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// The names below a folder, relative to it, in sorted order ("" for an empty or missing folder).
inline std::vector<std::string> folder_listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(fs::relative(it->path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ZipItem {
    std::string name;
    std::string content;
    std::optional<std::uint32_t> unix_mode;  // recorded as the entry's Unix type and permissions
};

inline void write_zip(const fs::path& path, const std::vector<ZipItem>& items) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw std::runtime_error("zip_open failed");
    for (const ZipItem& item : items) {
        zip_source_t* source = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) throw std::runtime_error(std::string("zip add failed: ") + zip_strerror(archive));
        if (item.unix_mode)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             *item.unix_mode << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error(std::string("zip_close failed: ") + zip_strerror(archive));
}

// One entry of an archive as the reader sees it.
struct ZipEntryInfo {
    std::string name;
    std::string content;
    std::uint16_t method = 0;
    std::uint8_t system = 0;
    std::uint32_t attributes = 0;
    time_t mtime = 0;
};

inline std::vector<ZipEntryInfo> read_zip(const fs::path& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) throw std::runtime_error("cannot open archive " + path.string());
    std::vector<ZipEntryInfo> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_index(archive, index, 0, &stat);
        ZipEntryInfo info{stat.name, std::string(stat.size, '\0'), stat.comp_method};
        zip_file_get_external_attributes(archive, index, 0, &info.system, &info.attributes);
        info.mtime = stat.mtime;
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        zip_fread(file, info.content.data(), info.content.size());
        zip_fclose(file);
        entries.push_back(std::move(info));
    }
    zip_discard(archive);
    return entries;
}

inline std::vector<std::string> zip_names(const fs::path& path) {
    std::vector<std::string> names;
    for (const auto& entry : read_zip(path)) names.push_back(entry.name);
    return names;
}

// Rewrites the uncompressed size that the archive declares for an entry, in its local header and
// in the central directory, leaving the data as it is.
inline void set_declared_size(const fs::path& path, const std::string& entry_name, std::uint32_t size) {
    std::string bytes = read_file(path);
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16);
    };
    auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); };
    const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    std::size_t at = u32(end + 16);
    for (std::uint16_t n = u16(end + 10); n > 0; --n) {
        const std::size_t name_size = u16(at + 28);
        if (bytes.compare(at + 46, name_size, entry_name) == 0) {
            put32(at + 24, size);
            put32(u32(at + 42) + 22, size);
        }
        at += 46 + name_size + u16(at + 30) + u16(at + 32);
    }
    write_file(path, bytes);
}

// Everything of a tree that the store's reads give, for comparing two trees.
struct TreeContent {
    std::vector<Person> people;
    std::vector<Relationship> relationships;
    std::vector<Source> sources;
    std::vector<Attachment> attachments;
    std::vector<ChangeEntry> changes;
    std::int64_t revision = 0;
    std::map<std::string, std::string> files;  // every file of the tree folder but the database

    bool operator==(const TreeContent&) const = default;
};

// A store in a fresh temporary folder, removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brevanty-archive-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data_dir = root / "data";
        ASSERT_TRUE(db::init_store(data_dir));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path tree_folder(const std::string& id) const { return db::trees_folder(data_dir) / id; }

    // Catalog rows in any state.
    std::int64_t catalog_rows() {
        auto catalog = db::open_catalog(data_dir);
        return catalog->query_value<std::int64_t>("SELECT count(*) FROM trees").value();
    }

    // Nothing of any tree, listed or not, on disk or in the catalog.
    void expect_no_trees() {
        EXPECT_EQ(catalog_rows(), 0);
        EXPECT_EQ(folder_listing(db::trees_folder(data_dir)), std::vector<std::string>{});
    }

    TreeContent read_tree(const std::string& id) {
        TreeContent tree;
        tree.people = db::search_people(data_dir, id, std::nullopt).value();
        auto conn = db::open_tree_db(data_dir, id).value();
        tree.relationships = db::list_tree_relationships(conn).value();
        tree.revision = db::read_tree_revision(conn).value();
        tree.sources = db::list_tree_sources(data_dir, id).value();
        for (const Person& person : tree.people) {
            const auto attachments = db::list_person_attachments(data_dir, id, person.id).value();
            tree.attachments.insert(tree.attachments.end(), attachments.begin(), attachments.end());
        }
        tree.changes = db::list_tree_changes(data_dir, id).value();
        const fs::path folder = tree_folder(id);
        for (const std::string& name : folder_listing(folder))
            if (!name.starts_with(db::tree_database_file_name) && fs::is_regular_file(folder / name))
                tree.files[name] = read_file(folder / name);
        return tree;
    }

    // A ready tree with two people (one with a variant, notes and a fact citing a source), a
    // link between them, an attached file and a kept import copy.
    std::string make_sample_tree(const std::string& name = "Family") {
        const TreeSummary tree = db::create_tree_database(data_dir, name, db::TreeState::Ready).value();
        const Source source =
            db::insert_source(data_dir, tree.id, "Parish book", "", "@S1@", "Repository: @R1@").value();
        const FactInput birth{std::nullopt, "birth", "1 JAN 1900", "Oslo", "", source.id};
        const Person ada =
            db::save_person_record(data_dir, tree.id,
                                   PersonInput{std::nullopt, "Ada", {"Adah"}, "a note", "unknown", "F", {birth}})
                .value();
        const Person ben =
            db::save_person_record(data_dir, tree.id, PersonInput{std::nullopt, "Ben", {}, "", "unknown", "M", {}})
                .value();
        db::insert_relationship(data_dir, tree.id, ada.id, ben.id, "spouse", std::nullopt).value();
        write_file(root / "portrait.jpg", "portrait bytes");
        db::attach_person_media(data_dir, tree.id, ada.id, (root / "portrait.jpg").string()).value();
        write_file(tree_folder(tree.id) / "original-import.ged", "0 HEAD\n0 TRLR\n");
        return tree.id;
    }

    fs::path root;
    fs::path data_dir;
};

}  // namespace brevanty::archive_test
