// Reading the place data that npm installs: GeoNames cities500 (localities), the GeoNames
// admin1 and admin2 names, the Natural Earth admin-1 label points and the country names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/result.h"

namespace gazetteer_builder {

using brevanty::Result;

struct SourceFiles {
    std::filesystem::path localities;       // cities500.txt, tab-separated
    std::filesystem::path admin1_names;     // [{"code":"US.IL","name":"Illinois"}, ...]
    std::filesystem::path admin2_names;     // [{"code":"US.IL.167","name":"Sangamon County"}, ...]
    std::filesystem::path region_features;  // Natural Earth admin-1 states and provinces (GeoJSON)
    std::filesystem::path country_names;    // a folder of per-language country name files

    // Where the packages of backend/gazetteer-data put them, under its node_modules folder.
    static SourceFiles under(const std::filesystem::path& node_modules);
    std::vector<std::filesystem::path> all() const;
};

struct LocalityRecord {
    int64_t geoname_id = 0;
    std::string name;
    std::string ascii_name;
    std::vector<std::string> alternate_names;
    double latitude = 0;
    double longitude = 0;
    std::string feature_code;
    std::string country_code;
    std::string admin1;
    std::string admin2;
    int64_t population = 0;
};

struct AdminName {
    std::string code;  // "US.IL" for a region, "US.IL.167" for a county
    std::string name;
};

struct RegionFeature {
    std::string admin1_code;  // the GeoNames code it claims, "US.IL"
    std::string country_code;
    double latitude = 0;
    double longitude = 0;
    std::vector<std::string> names;  // its names in every language it carries
};

struct CountryNames {
    std::string code;
    std::vector<std::string> english;  // the English names, the usual one first
    std::vector<std::string> all;      // every name in every language, English first
};

Result<std::vector<LocalityRecord>> read_localities(const std::filesystem::path& file);
Result<std::vector<AdminName>> read_admin_names(const std::filesystem::path& file);
Result<std::vector<RegionFeature>> read_region_features(const std::filesystem::path& file);
Result<std::vector<CountryNames>> read_country_names(const std::filesystem::path& folder);

}  // namespace gazetteer_builder
