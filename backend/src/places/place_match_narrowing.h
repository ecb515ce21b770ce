// Stage 4 of the offline place matching: narrowing by the qualifiers. Its contract heads
// place_match_narrowing.cpp.
#pragma once

#include <span>

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_names.h"
#include "places/place_match_whereabouts.h"

namespace brevanty::place_match {

struct Narrowed {
    Places places;
    // Offered beside the places, the answer being unsure: the towns near the edge of the county
    // the text names, or the town a later part names beside the places an area named after it
    // holds.
    Places beside;
};

// Narrows the places of a part by the qualifiers after it.
class Narrowing {
public:
    Narrowing(GazetteerConnection& gazetteer, Whereabouts& whereabouts)
        : gazetteer_(gazetteer), whereabouts_(whereabouts) {}

    // What the narrowing passed over since these were last cleared.
    bool passed_over() const { return passed_over_; }
    void clear_passed_over() { passed_over_ = false; }
    bool abbreviation_passed_over() const { return abbreviation_passed_over_; }
    void clear_abbreviation_passed_over() {
        abbreviation_passed_over_ = false, district_passed_over_ = false;
        passed_over_countries_.clear();
    }
    bool district_passed_over() const { return district_passed_over_; }

    // What `counties_of` gives.
    struct NamedCounties {
        Places counties;
        Places cities;
    };

    Result<Places> narrowed_by_district(Places places, const Places& named, bool wide = false);
    Result<Places> own_towns_of(const Part& part);
    Result<Narrowed> narrowed_by_any_time(Places places, std::span<const Part> qualifiers, const Ids& period);
    Result<NamedCounties> counties_of(const Part& part, const Places& areas);
    Result<Places> in_areas_named_by(const Places& places, const Part& part);
    Result<Places> areas_named_like_towns(const Places& towns, const Part& part);

private:
    // How a qualifier that names a town reads, where no area of it holds the places.
    struct ReadAsTown {
        Places places;
        Places beside;
        bool read = false;  // false: the part names no town that says anything of the places
    };

    Result<Narrowed> narrowed_by(Places places, std::span<const Part> qualifiers);
    Result<bool> contradicted(const Places& places, const Places& areas, std::span<const Part> inner);
    Result<Places> within_parishes(Places places, const Places& towns);
    Result<ReadAsTown> narrowed_by_town(const Places& places, const Part& part, const Places& outer,
                                        std::span<const Part> after);
    Result<Places> areas_named_after(const Places& towns, const Part& part);
    Result<Places> in_countries_themselves(Places held, const Places& areas);
    // `areas_elsewhere`: the part names areas, none within the outer part, and its towns are not theirs.
    Result<Places> towns_of_qualifier(const Part& part, const Places& outer, bool& areas_elsewhere);
    Result<Narrowed> narrowed_by_then(Places places, std::span<const Part> qualifiers);
    Result<Places> own_county_towns(const Places& towns);
    Result<Narrowed> suburbs_of_city(const Places& near, const Part& part, const Places& counties);
    static bool in_several_states(const Places& counties);

    GazetteerConnection& gazetteer_;
    Whereabouts& whereabouts_;
    // Whether the narrowing passed over a qualifier that names places but said nothing of them.
    bool passed_over_ = false;
    // Whether the narrowing found an abbreviation that held none of the towns.
    bool abbreviation_passed_over_ = false;
    CountryCodes passed_over_countries_;  // the countries of the lands of the abbreviation passed over
    // Whether it found a district whose town the gazetteer knows far from every place.
    bool district_passed_over_ = false;
};

}  // namespace brevanty::place_match
