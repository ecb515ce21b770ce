// Small gazetteers written by the tests themselves, in a temporary folder. The writer itself needs
// no GoogleTest, so the fuzz targets write their gazetteer with it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace brevanty::testing {

struct TestPlace {
    std::string id;
    std::string level;
    std::string name;
    std::string country_code;
    std::optional<std::string> parent_id;
    std::vector<std::string> names;  // stored as given: write them normalised
    double longitude = 1.5;
    double latitude = 2.5;
    std::optional<std::string> admin1_code;
    // What the builder writes beside the two tables; written only when some place has it.
    std::optional<int64_t> population;
    std::vector<std::string> holds;            // places of today a historic area held
    std::vector<std::string> holds_then;       // held as a country of its time held its lands
    std::vector<std::string> region_names;     // names left out as the own region's names
    std::vector<std::string> left_out_names;   // names left out as those of a region elsewhere
    std::vector<std::string> plain_names;      // its names in plain letters where they differ
    std::vector<std::string> abbreviations;    // forms records abbreviate it by, normalised
    std::vector<std::string> division_codes;   // codes records write for it after a town of it
    std::vector<std::string> period_names;     // names of its time that our table gives a town
    std::vector<std::string> qualifier_names;  // names it answers to only after a text's first part
    std::optional<std::string> feature_code;   // the data's kind of place ("PPLA2": a seat)
};

// Writes a gazetteer file with the two tables the program reads, no index of its own, and the
// builder's extra tables where some place has what they hold.
Status write_test_gazetteer(const std::filesystem::path& file, const std::vector<TestPlace>& places);
// Runs SQL on a gazetteer file.
Status execute_gazetteer_sql(const std::filesystem::path& file, const std::string& sql);

// A fresh temporary folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A gazetteer written as above in a folder of its own; a failure to write fails the test.
class TestGazetteer {
public:
    explicit TestGazetteer(const std::vector<TestPlace>& places);
    const std::filesystem::path& file() const { return file_; }
    // Runs SQL on the file (to add odd rows); fails the test on error.
    void execute(const std::string& sql) const;

private:
    TempFolder folder_;
    std::filesystem::path file_;
};

}  // namespace brevanty::testing
