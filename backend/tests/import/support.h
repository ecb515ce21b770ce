// The import tests' fixture: a store, GEDCOM texts written into files, and imports whose progress
// messages are kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "archive/support.h"
#include "gedcom/import.h"

namespace brevanty::import_test {

using archive_test::read_file;
using archive_test::write_file;
namespace fs = std::filesystem;

// A complete GEDCOM around the record lines.
inline std::string gedcom(std::string_view records) {
    return "0 HEAD\n1 CHAR UTF-8\n" + std::string(records) + "0 TRLR\n";
}

inline std::string shared_gedcom(std::string_view name) {
    return std::string(BREVANTY_TEST_DATA_DIR) + "/gedcom/" + std::string(name);
}

// The messages a successful import sends for these counts, in order.
inline std::vector<ImportProgress> expected_progress(std::uint64_t people, std::uint64_t sources, std::uint64_t facts,
                                                     std::uint64_t families) {
    std::vector<ImportProgress> messages{{"reading", 0, 0}, {"copying", 0, 0}};
    auto phase = [&](std::string name, std::uint64_t total) {
        messages.push_back({name, 0, total});
        for (std::uint64_t done = 1; done <= total; ++done)
            if (done % 100 == 0 || done == total) messages.push_back({name, done, total});
    };
    phase("people", people);
    phase("sources", sources);
    phase("facts", facts);
    phase("relationships", families);
    messages.push_back({"finalizing", 0, 0});
    return messages;
}

class ImportTest : public archive_test::StoreTest {
protected:
    Result<std::string> import(const std::string& path, std::string_view name = "Family",
                               const ImportProgressSink& also = nullptr) {
        progress.clear();
        return import_gedcom_into_new_tree(data_dir, path, name, [&](const ImportProgress& message) {
            progress.push_back(message);
            if (also) also(message);
        });
    }

    // Writes the text as a file of the test's input folder and imports it.
    Result<std::string> import_text(std::string_view text, std::string_view file_name = "family.ged") {
        const fs::path file = root / "input" / file_name;
        write_file(file, text);
        return import(file.string());
    }

    // The only tree of the store; its content through the store's reads.
    archive_test::TreeContent only_tree(const Result<std::string>& imported) {
        EXPECT_TRUE(imported) << archive_test::error_of(imported);
        return read_tree(imported.value());
    }

    std::vector<ImportProgress> progress;
};

}  // namespace brevanty::import_test
