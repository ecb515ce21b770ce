// Stage 6 of the offline place matching: reading a part no place bears as written as the place of a
// spelling near it. Its contract heads place_match_spelling.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_whereabouts.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

// Reads the parts of one text that no place bears as the record spells them, on one gazetteer
// connection.
class Respelling {
public:
    explicit Respelling(GazetteerConnection& gazetteer) : gazetteer_(gazetteer) {}

    // The answer with those parts read as the places of the spellings nearest them, where one is;
    // none where the exact reading stands.
    Result<std::optional<MatchSet>> read(std::string_view text, const PlaceReading& reading, const MatchSet& exact);
    // Where a county found by its whole name in a deed's words holds the town of a sure answer ("Dover,
    // County of Kent": Tasmania's), the towns of that name that the area of its bare name holds first (the
    // county of England, as English records write it far more often), then that town; none where the
    // bare name holds no such town or the text names a later land that settles it.
    Result<std::optional<MatchSet>> county_named_bare_too(const PlaceReading& reading, const MatchSet& exact);

private:
    // A reading of the text with one part read as another name, and its answer.
    struct Trial {
        std::string name;
        MatchSet set;
    };
    // A name the text's letters are near, the letters changed, and the places that bear it.
    struct Variant {
        std::string name;
        std::size_t changed = 0;
        Places places;
    };

    // How a part's spelling is compared with the names of areas (see `areas_spelled_like`).
    struct Asked {
        bool cut_short = false;
        bool alone = false;
        bool first = false;
        bool far = false;
    };

    Result<bool> bears_a_place(const std::string& text);
    Result<std::vector<std::vector<std::string>>> areas_spelled_like(const std::string& text, const Asked& asked);
    Result<std::vector<Trial>> agreed(const PlaceReading& reading, std::size_t part,
                                      const std::vector<std::string>& names, bool first_named);
    static std::optional<Trial> chosen(std::vector<Trial> trials, std::size_t part);
    Result<std::vector<Variant>> spelled_variants(const std::string& text, bool with_changes);
    Result<bool> lies_within(const GazetteerPlace& place, const Places& areas);
    Result<std::vector<std::pair<std::size_t, std::string>>> spelled_within(const std::string& part,
                                                                            const Places& areas);
    Result<std::optional<MatchSet>> town_within(const PlaceReading& reading, const MatchSet& set);
    Result<std::optional<Trial>> name_run_together(const PlaceReading& reading);
    Result<std::optional<Trial>> area_cut_short(const PlaceReading& reading, const MatchSet& exact, std::size_t part);
    Result<std::optional<Trial>> county_cut_short(const PlaceReading& reading, std::size_t part, bool first_named);
    Result<std::string> name_read(const std::string& name, const MatchSet& set);

    GazetteerConnection& gazetteer_;
    Whereabouts whereabouts_{gazetteer_};
};

}  // namespace brevanty::place_match
