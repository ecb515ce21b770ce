// Towns (of Canada, and of any country) for the builder's tests on small data sets, and what the assembly
// made of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assemble.h"

namespace gazetteer_builder::testing {

// A town of cities500 of 10,000 people in the country's region, with its id and county code (empty: none).
inline LocalityRecord town_of_data(int64_t id, std::string name, double latitude, double longitude, std::string country,
                                   std::string admin1, std::string admin2 = {}) {
    return LocalityRecord{.geoname_id = id,
                          .name = name,
                          .ascii_name = name,
                          .latitude = latitude,
                          .longitude = longitude,
                          .feature_code = "PPL",
                          .country_code = std::move(country),
                          .admin1 = std::move(admin1),
                          .admin2 = std::move(admin2),
                          .population = 10000};
}

// A town of cities500 in the province, with its id, county code (empty: none) and people.
inline LocalityRecord canadian_town(int64_t id, std::string name, double latitude, double longitude, std::string admin1,
                                    std::string admin2) {
    return town_of_data(id, std::move(name), latitude, longitude, "CA", std::move(admin1), std::move(admin2));
}

// The place of the id, none when the assembly made none.
inline const BuiltPlace* find_place(const Assembly& assembly, const std::string& id) {
    auto found = std::ranges::find(assembly.places, id, &BuiltPlace::id);
    return found == assembly.places.end() ? nullptr : &*found;
}

// The areas that hold the place beside the places it lies in, in order.
inline std::vector<std::string> holders_of(const Assembly& assembly, const std::string& id) {
    std::vector<std::string> holders;
    for (const auto& member : assembly.members)
        if (member.member_id == id) holders.push_back(member.area_id);
    std::ranges::sort(holders);
    return holders;
}

}  // namespace gazetteer_builder::testing
