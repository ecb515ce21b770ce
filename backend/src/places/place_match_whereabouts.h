// Stage 2 of the offline place matching: where places lie. Its contract heads
// place_match_whereabouts.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_names.h"

namespace brevanty::place_match {

// How far from a land's point its capital may stand: the point is the capital's.
constexpr double seat_km = 2;
// How far from a city the towns of its own county may lie: its suburbs.
constexpr double city_km = 16;

bool far_larger(int64_t people, int64_t than);
Places near_any(const Places& places, const Places& towns);
// The places within `km` of one of the towns.
Places near_any(const Places& places, const Places& towns, double km);

// Where places lie, for one text on one gazetteer connection.
class Whereabouts {
public:
    explicit Whereabouts(GazetteerConnection& gazetteer) : gazetteer_(gazetteer) {}

    // `inside_of` in its then-too mode: a place that lay in an area as a country of its time held it
    // counts even where places of today lie in the area.
    void set_then_too(bool then_too) { then_too_ = then_too; }

    Result<int64_t> people_of(const GazetteerPlace& place);
    Result<int64_t> most_people(const Places& places);
    Result<Places> far_the_largest(Places places);
    Result<bool> lies_in(const GazetteerPlace& place, const Places& areas, Reach reach);
    Status keep_states_to_today(const std::vector<Part>& parts, std::size_t first);
    Result<Places> inside_of(const Places& places, const Places& areas);
    Result<std::vector<PlacePoint>> towns_of_county(const GazetteerPlace& county);
    Result<bool> is_city_of(const GazetteerPlace& county, const GazetteerPlace& town);
    Result<bool> within_county(const GazetteerPlace& town, const Places& counties);
    Result<bool> by_county(const GazetteerPlace& town, const Places& counties);
    Result<bool> is_seat_of(const GazetteerPlace& area, const GazetteerPlace& town);
    Result<bool> marked_seat_of(const GazetteerPlace& area, const GazetteerPlace& town);
    Result<Places> seats_of(const GazetteerPlace& area, const Places& towns, std::span<const Part> parts);
    Result<Places> seats_before_their_areas(Places places, std::span<const Part> parts);
    Result<Places> seat_named_after(const GazetteerPlace& area, std::span<const Part> parts);

private:
    Result<const std::vector<std::string>*> around(const GazetteerPlace& place);
    Result<bool> holds_town_today(const GazetteerPlace& state, const Part& part);

    GazetteerConnection& gazetteer_;
    TextMap<std::vector<std::string>> around_;
    // The states of today whose lands of their time do not count for this text.
    Ids kept_to_today_;
    // Whether a place that lay in an area as a country of its time held it counts even where
    // places of today do.
    bool then_too_ = false;
};

}  // namespace brevanty::place_match
