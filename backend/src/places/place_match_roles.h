// Stage 3 of the offline place matching: what each part stands for in the text. Its contract heads
// place_match_roles.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_names.h"
#include "places/place_match_whereabouts.h"

namespace brevanty::place_match {

bool keep_near(Part& part, const Places& towns);

// Rewrites the parts of a text to what each stands for there.
class PartRoles {
public:
    // Keeps references only, so the connection, names and whereabouts objects must outlive this
    // object.
    PartRoles(GazetteerConnection& gazetteer, PartNames& names, Whereabouts& whereabouts)
        : gazetteer_(gazetteer), names_(names), whereabouts_(whereabouts) {}

    Status read_dedication_as_church(const std::vector<std::string>& texts, std::vector<Part>& parts);
    Status read_saint_after_town_as_parish(const std::vector<std::string>& texts, std::vector<Part>& parts);
    // `first` must index an existing part, since the method reads parts[first] and the parts after
    // it.
    Status read_first_as_town_of_region(std::vector<Part>& parts, std::size_t first);
    Status read_first_as_town_of_county(std::vector<Part>& parts);
    Status read_first_as_city_of_region(Part& part);
    Status read_last_as_region_of_its_city(Part& part);
    // Rewrites parts in place one by one, so a failed look-up returns with the earlier parts
    // already rewritten.
    Status read_country_parts_as_countries(std::vector<Part>& parts);
    Status read_region_parts_as_regions(std::vector<Part>& parts, std::size_t first);
    // Static because it needs no look-up: it keeps a district part's places in the countries of
    // parts[first]'s towns, and leaves the part as it was when none lie there.
    static void read_districts_in_towns_countries(std::vector<Part>& parts, std::size_t first);
    // Returns empty when the part names its kind or none of the areas is a county of those lands.
    Result<Places> cities_named_like_counties(const Part& part, const Places& areas);

private:
    Result<bool> ruled_out(const GazetteerPlace& region, std::span<const Part> parts);
    Result<bool> placed_elsewhere(const CountryCodes& named, std::span<const Part> rest);
    Result<bool> outgrown_by_other_places(const Part& part);
    // Looks only at the parts from `first` up to, not including, `qualifier`.
    Result<bool> others_hold_instead(const std::vector<Part>& parts, std::size_t first, std::size_t qualifier,
                                     const Places& regions);

    GazetteerConnection& gazetteer_;
    PartNames& names_;
    Whereabouts& whereabouts_;
};

}  // namespace brevanty::place_match
