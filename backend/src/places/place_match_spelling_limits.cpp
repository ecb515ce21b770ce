// Where a part of a text may be read as another spelling.
// Takes: the reading of a text, the part read by its spelling, and the answer of that reading.
// Gives: how many letters the part may be set right by, and whether the answer may stand.
// Keeps: a spelling is set right only within the countries the text's other parts point to (a field
// cut short, "Nuevo Le", is no name of another country); a first part only into a place within an area
// a later part names, and not at all where no later part names one ("Kinten, Kr. Heydekrug" is no
// Kinmen of Taiwan); a land's name written with the word of its kind by as many letters as its name
// beside the word allows: none below six, one below eight ("Kuban Oblast" is no Kurgan Oblast, "Kars
// Oblast" no Kursk Oblast, "Cork County" no Cook County); a text of one part names a county by its
// spelling alone only where records write the county with "County" before its name, as Ireland's
// ("Tipperery", "Corke"; never a county of the United States, named like its villages).
// A word's German ending "-burg" is read as "-berg" and back, and "-burgh" as "-burg", as records of other
// lands write them ("Insterberg": Insterburg, "Landsburg": Landsberg, "Marienburgh"), also in a town
// with its river after a slash, which is then written out ("Landsburg/Warthe": Landsberg an der Warthe).
#include "places/place_match_spelling_limits.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "places/gazetteer.h"
#include "places/place_reading_internal.h"

namespace brevanty::place_match {

namespace {

// The places the parts of a reading name by any name the look-up reads a part by.
template <typename Each>
Status for_places_named(GazetteerConnection& gazetteer, const std::string& part, Each each) {
    for (const auto& name : readings_of(part))
        for (auto query : {counted_places_named, counted_only<query_places_by_abbreviation>})
            for (auto& place : BV_TRY(query(gazetteer, name))) BV_TRY_STATUS(each(std::move(place)));
    return {};
}

}  // namespace

std::vector<std::string> endings_swapped(const std::string& normalized) {
    static constexpr std::pair<std::string_view, std::string_view> endings[]{
        {"burgh", "burg"}, {"burg", "berg"}, {"berg", "burg"}};
    std::vector<std::string> names;
    for (std::size_t start = 0; start < normalized.size();) {
        auto end = std::min(normalized.find(' ', start), normalized.size());
        auto word = std::string_view(normalized).substr(start, end - start);
        auto swapped = std::ranges::find_if(endings, [&](const auto& ending) {
            return word.size() > ending.first.size() && word.ends_with(ending.first);
        });
        if (swapped != std::end(endings))
            names.push_back(normalized.substr(0, end - swapped->first.size()) + std::string(swapped->second) +
                            normalized.substr(end));
        start = end + 1;
    }
    std::vector<std::string> written_whole;
    for (const auto& name : names)
        if (auto written = reading::written_out_after_slash(reading::words_of(name)))
            std::ranges::copy(written->names, std::back_inserter(written_whole));
    std::ranges::move(written_whole, std::back_inserter(names));
    return names;
}

Result<bool> county_written_with_its_word(GazetteerConnection& gazetteer, const std::string& name) {
    auto forms = BV_TRY(query_area_spellings(gazetteer, spelling_letters("county " + name)));
    return std::ranges::any_of(forms, [](const AreaSpelling& form) { return form.level == "county"; });
}

std::size_t most_letters_set_right(std::string_view normalized) {
    constexpr std::size_t fewest_letters = 6;
    constexpr std::size_t long_name = 8;
    if (!names_a_land_by_kind(normalized)) return 2;
    auto letters = static_cast<std::size_t>(
        std::ranges::count_if(fold_place_text(name_beside_land_word(normalized)), [](char c) { return c != ' '; }));
    return letters < fewest_letters ? 0 : letters < long_name ? 1 : 2;
}

Result<bool> SpellingLimits::allow(const PlaceReading& trial, const Places& answer) {
    const auto& pointed = *BV_TRY(countries_pointed_to());
    if (!pointed.empty() &&
        !std::ranges::all_of(answer, [&](const GazetteerPlace& place) { return pointed.contains(place.country_code); }))
        return false;
    return part_ > 0 || trial.parts.size() < 2 || BV_TRY(within_later_areas(trial, answer));
}

// The countries of the places the other parts name, and of the places of today their areas held;
// none where they name nothing.
Result<const CountryCodes*> SpellingLimits::countries_pointed_to() {
    if (pointed_) return &*pointed_;
    CountryCodes codes;
    for (std::size_t i = 0; i < reading_.parts.size(); ++i) {
        if (i == part_) continue;
        BV_TRY_STATUS(for_places_named(gazetteer_, reading_.parts[i], [&](GazetteerPlace place) -> Status {
            codes.insert(place.country_code);
            if (is_area(place))
                for (const auto& code : BV_TRY(query_area_members(gazetteer_, place.id))->countries) codes.insert(code);
            return {};
        }));
    }
    pointed_ = std::move(codes);
    return &*pointed_;
}

// Whether the answer lies within an area a later part of the reading names.
Result<bool> SpellingLimits::within_later_areas(const PlaceReading& trial, const Places& answer) {
    Places areas;
    for (const auto& part : trial.parts | std::views::drop(1))
        BV_TRY_STATUS(for_places_named(gazetteer_, part, [&](GazetteerPlace place) -> Status {
            if (is_area(place)) areas.push_back(std::move(place));
            return {};
        }));
    if (areas.empty()) return false;
    for (const auto& place : answer)
        if (std::ranges::find(areas, place.id, &GazetteerPlace::id) == areas.end() &&
            !BV_TRY(whereabouts_.lies_in(place, areas, Reach::Then)))
            return false;
    return true;
}

}  // namespace brevanty::place_match
