// Where a part of a text may be read as another spelling. Its contract heads
// place_match_spelling_limits.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_whereabouts.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

// The letters a part may be set right by (see the contract).
std::size_t most_letters_set_right(std::string_view normalized);
// The part with the German ending of a word as records of other lands write it (see the contract).
std::vector<std::string> endings_swapped(const std::string& normalized);

// Whether records write the county of this name with "County" before it, as Ireland's ("County Cork"):
// a county named like its town that a text of one part may name misspelt (see the contract).
Result<bool> county_written_with_its_word(GazetteerConnection& gazetteer, const std::string& name);

// Whether a reading of one part of a text as another spelling stays where the text points.
class SpellingLimits {
public:
    SpellingLimits(GazetteerConnection& gazetteer, Whereabouts& whereabouts, const PlaceReading& reading,
                   std::size_t part)
        : gazetteer_(gazetteer), whereabouts_(whereabouts), reading_(reading), part_(part) {}

    // Whether the answer of the reading with the part read so (`trial`) may stand.
    Result<bool> allow(const PlaceReading& trial, const Places& answer);

private:
    Result<const CountryCodes*> countries_pointed_to();
    Result<bool> within_later_areas(const PlaceReading& trial, const Places& answer);

    GazetteerConnection& gazetteer_;
    Whereabouts& whereabouts_;
    const PlaceReading& reading_;
    std::size_t part_;
    std::optional<CountryCodes> pointed_;
};

}  // namespace brevanty::place_match
