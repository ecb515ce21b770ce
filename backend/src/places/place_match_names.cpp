// What each part names.
// Takes: the normalised parts of a text and what its reading marked of them: the parts that name a
// district, those written as abbreviations, those whose parish words say whose records write them.
// Gives: each part's texts and the places found for them, with how they were found: by their own or
// other names, only in plain letters, as a name of their time, by a district's or land's seat, or only
// as our table's abbreviation; whether a part names a place by its own name or in full; the countries
// the parts' areas name; the towns a name finds that the look-up leaves out.
// Keeps: the stages after it look no name up themselves. The parts are read last first, so that a
// qualifier's abbreviation is weighed against the countries the parts after it name; a first part is
// never looked up by the names of districts' and lands' seats.
#include "places/place_match_names.h"

#include <algorithm>
#include <iterator>
#include <ranges>

#include "places/place_match_whereabouts.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

// Whether the part names the place by a name of its own: the name the gazetteer shows it by, with
// or without its accents, a county's or region's name without its generic word, or a region's or
// country's code ("USA", "UK", "NV"). Any other name the place carries is another name of it.
bool own_name_of(const GazetteerPlace& place, const Part& part) {
    auto name = normalize_place_text(place.name);
    std::vector<std::string> own{name, fold_place_text(name)};
    if (is_area(place)) {
        auto short_name = without_generic_words(name);
        if (!short_name.empty()) own.insert(own.end(), {short_name, fold_place_text(short_name)});
    }
    for (const auto& text : part.texts)
        if (std::ranges::find(own, text) != own.end() || std::ranges::find(own, fold_place_text(text)) != own.end())
            return true;
    return is_region_or_country(place) && is_code(part.texts.front());
}

Places own_named(const Places& places, const Part& part) {
    Places own;
    std::ranges::copy_if(places, std::back_inserter(own),
                         [&](const GazetteerPlace& place) { return own_name_of(place, part); });
    return own;
}

// Whether the part names the place by the whole name it is shown by, with or without accents.
bool named_in_full(const GazetteerPlace& place, const Part& part) {
    auto name = normalize_place_text(place.name);
    auto plain = fold_place_text(name);
    return std::ranges::any_of(part.texts,
                               [&](const std::string& text) { return text == name || fold_place_text(text) == plain; });
}

// Whether the part names the area by its whole name where that name holds the word of its kind
// ("Essex County", "County Galway"), not by a bare name ("Essex").
bool named_in_full_by_kind(const GazetteerPlace& area, const Part& part) {
    return !without_generic_words(normalize_place_text(area.name)).empty() && named_in_full(area, part);
}

// The parts of a text, the last first: a qualifier's abbreviation gives way to a place that
// bears the text as its own name in the countries the parts after it name.
Result<std::vector<Part>> PartNames::parts_of(const std::vector<std::string>& texts, const Marks& marks) {
    std::vector<Part> parts(texts.size());
    CountryCodes later;
    for (auto i = texts.size(); i-- > 0;) {
        auto marked = [&](const std::vector<std::size_t>& indices) {
            return std::ranges::find(indices, i) != indices.end();
        };
        parts[i] = BV_TRY(part_of(texts[i], i > 0 ? &later : nullptr, marked(marks.abbreviated)));
        parts[i].district = marked(marks.districts);
        parts[i].wide_district = marked(marks.wide_districts);
        parts[i].written_short = marked(marks.abbreviated);
        parts[i].area_by_kind = marked(marks.areas_by_kind);
        parts[i].land_by_kind = names_a_land_by_kind(texts[i]);
        // "Province of Cosenza": the province, not the city of its name.
        if (parts[i].area_by_kind && std::ranges::any_of(parts[i].places, is_area))
            std::erase_if(parts[i].places, [](const GazetteerPlace& place) { return !is_area(place); });
        // "Mora socken": the Mora of Sweden, where there is one.
        for (const auto& [index, codes] : marks.countries) {
            if (index != i) continue;
            Places kept;
            std::ranges::copy_if(parts[i].places, std::back_inserter(kept), [&](const GazetteerPlace& place) {
                return std::ranges::any_of(std::views::split(codes, ' '), [&](auto code) {
                    return std::string_view(code.begin(), code.end()) == place.country_code;
                });
            });
            if (!kept.empty()) parts[i].places = std::move(kept);
        }
        for (const auto& code : BV_TRY(context_of(std::span(parts).subspan(i, 1)))) later.insert(code);
        // A country's code written last lets the parts before it read in that country too ("Vlaardingen,
        // Z-H, NL": South Holland, though "NL" is also Newfoundland's), whichever reading of it holds the town.
        if (i > 0 && i + 1 == texts.size())
            for (const auto& place :
                 BV_TRY(counted_only<query_places_by_division_code>(gazetteer_, parts[i].texts.front())))
                if (place.level == "country") later.insert(place.country_code);
    }
    BV_TRY_STATUS(read_named_in_their_region(parts));
    BV_TRY_STATUS(read_bare_british_counties(parts));
    BV_TRY_STATUS(read_codes(parts));
    BV_TRY_STATUS(read_abbreviations_after_lands(parts));
    return parts;
}

namespace {

// Whether the place is a county of the Maritimes of today, which their records name bare ("Victoria, New
// Brunswick").
bool is_maritime_county(const GazetteerPlace& place) {
    static constexpr std::string_view provinces[]{"04", "07", "09"};
    return place.level == "county" && place.country_code == "CA" && place.id.starts_with("admin2:") &&
           place.admin1_code && std::ranges::find(provinces, *place.admin1_code) != std::end(provinces);
}

}  // namespace

// An island that answers to its bare name only as a qualifier ("Pico", "Flores", "Santa Maria": names
// towns bear too) is named by a first part where the next part names the region holding it ("Pico,
// Azores"): the region says the name is the island's; so is a county of the Maritimes ("Victoria, New
// Brunswick": Victoria County). Not so a district or county named after its seat ("Berthier, P.Q." is the
// town; "Yarmouth, N.S." the town, not Yarmouth County).
Status PartNames::read_named_in_their_region(std::vector<Part>& parts) {
    if (parts.size() < 2) return {};
    auto& first = parts.front();
    const auto& regions = parts[1].places;
    auto holds = [&](const GazetteerPlace& area) {
        return std::ranges::any_of(regions, [&](const GazetteerPlace& region) {
            return region.level == "region" && region.country_code == area.country_code &&
                   region.admin1_code == area.admin1_code;
        });
    };
    // only where nothing else of the name lies in the region ("Lac St. Jean, Quebec" is the region of Quebec
    // that bears the name, not the old county of Lac-Saint-Jean)
    if (!std::ranges::any_of(regions, [](const GazetteerPlace& place) { return place.level == "region"; }) ||
        std::ranges::any_of(first.places, holds))
        return {};
    for (const auto& reading : first.texts)
        for (auto& area : BV_TRY(counted_only<query_places_by_qualifier_name>(gazetteer_, reading)))
            if ((is_island(area) || is_maritime_county(area)) && holds(area) &&
                std::ranges::find(first.places, area.id, &GazetteerPlace::id) == first.places.end())
                first.places.push_back(std::move(area));
    return {};
}

// Whether the part names the place, a county of Britain or Ireland, bare: by its own name or a name
// its records gave it, without the word of a county after it that American records write
// ("Somerset", not "Somerset Co.").
bool names_british_county_bare(const GazetteerPlace& place, const Part& part) {
    static constexpr std::string_view words[]{"county", "co", "cty", "cnty"};
    const auto& text = part.texts.front();
    auto space = text.rfind(' ');
    bool county_word =
        space != std::string::npos && std::ranges::find(words, text.substr(space + 1)) != std::end(words);
    return !county_word && place.level == "county" && in_british_isles(place) &&
           (own_name_of(place, part) || named_as_british_county(place, part));
}

// Whether the place lies in Britain, Ireland, the Isle of Man or the Channel Islands.
bool in_british_isles(const GazetteerPlace& place) {
    static constexpr std::string_view countries[]{"GB", "IE", "IM", "JE", "GG"};
    return std::ranges::find(countries, place.country_code) != std::end(countries);
}

// Whether the part names a county of Britain or Ireland by a name of it that no town there bears as
// its own: a name its records gave it ("Zetland" for Shetland, "Salop" for Shropshire), not the name
// of its county town ("Cambridge") nor an abbreviation of our table ("Mont.", also Montana's).
bool named_as_british_county(const GazetteerPlace& place, const Part& part) {
    return place.level == "county" && in_british_isles(place) && !part.abbreviated.contains(place.id) &&
           std::ranges::find(part.places, place.id, &GazetteerPlace::id) != part.places.end() &&
           std::ranges::none_of(part.places, [&](const GazetteerPlace& town) {
               return town.level == "locality" && in_british_isles(town) && own_name_of(town, part);
           });
}

// A qualifier that names a county of Britain or Ireland bare, by its own name ("Bedminster, Somerset",
// "Sudbury, Suffolk"), is that county, as the records of the British Isles write their counties: the
// places of the United States of that name give way. American records write "County" or "Co." after
// the name ("Kent Co.") or name the state or country after it ("Dover, Kent, Delaware"), and then the
// part reads as before. Where only a county of the United States of the name holds a town of the
// first part's name, the text is American and that county its qualifier ("Boston, Suffolk", "Salem,
// Essex"), unless a later part names a land of the British Isles ("Acton, York, England"). Where the
// English county holds or borders one too, the American towns are kept beside the English reading
// ("Windsor, Berkshire": Windsor of Berkshire County, Massachusetts).
Status PartNames::read_bare_british_counties(std::vector<Part>& parts) {
    bool american_later = false, british_later = false;
    for (auto i = parts.size(); i-- > 1;) {
        auto& part = parts[i];
        bool british = std::ranges::any_of(
            part.places, [&](const GazetteerPlace& place) { return names_british_county_bare(place, part); });
        if (british && !american_later) {
            auto holding = british_later ? Holding{} : BV_TRY(counties_holding_first_town(parts, i));
            if (holding.american && !holding.british) {
                std::erase_if(part.places, [&](const GazetteerPlace& place) { return in_british_isles(place); });
            } else {
                std::erase_if(part.places, [](const GazetteerPlace& place) { return place.country_code == "US"; });
                part.ruled_out.insert("US");
                // ("Town, County" alone: a part after the county says more of where)
                if (i + 1 == parts.size()) part.american_towns_too = std::move(holding.american_towns);
            }
        }
        american_later = american_later || std::ranges::any_of(part.places, [](const GazetteerPlace& place) {
                             return place.country_code == "US" && is_region_or_country(place);
                         });
        british_later = british_later || std::ranges::any_of(part.places, [](const GazetteerPlace& place) {
                            return in_british_isles(place) && is_region_or_country(place);
                        });
    }
    return {};
}

// Whether the counties of the United States of the part's name hold a town of the first part's own name,
// and the British counties it names bare a town of the first part's name in them or near them (their
// bounds moved: Bedminster was Somerset's until 1897, Deptford Kent's until 1889), the towns the builder
// adds among them. The British are asked only where the American do, and both only where the first part
// names a town of the United States by its own name.
Result<PartNames::Holding> PartNames::counties_holding_first_town(const std::vector<Part>& parts, std::size_t i) {
    constexpr double near_km = 80;
    const auto& part = parts[i];
    auto first = std::ranges::find_if(parts, [](const Part& named) { return !named.places.empty(); });
    if (first - parts.begin() >= static_cast<std::ptrdiff_t>(i)) return Holding{};
    auto american = of_level(in_countries(part.places, {"US"}), "county");
    Places american_towns;
    std::ranges::copy_if(of_level(in_countries(first->places, {"US"}), "locality"), std::back_inserter(american_towns),
                         [&](const GazetteerPlace& town) { return own_name_of(town, *first); });
    if (american.empty() || american_towns.empty()) return Holding{};
    Whereabouts whereabouts(gazetteer_);
    Holding holding;
    for (const auto& town : american_towns)
        if (BV_TRY(whereabouts.lies_in(town, american, Reach::Then))) holding.american_towns.push_back(town);
    holding.american = !holding.american_towns.empty();
    if (!holding.american) return holding;
    Places british, british_towns;
    std::ranges::copy_if(part.places, std::back_inserter(british),
                         [&](const GazetteerPlace& place) { return names_british_county_bare(place, part); });
    auto towns = of_level(first->places, "locality");
    for (auto& town : BV_TRY(added_towns_named(gazetteer_, *first))) towns.push_back(std::move(town));
    std::ranges::copy_if(towns, std::back_inserter(british_towns), in_british_isles);
    holding.british = !near_any(british_towns, british, near_km).empty();
    for (const auto& town : british_towns)
        holding.british = holding.british || BV_TRY(whereabouts.lies_in(town, british, Reach::Then));
    return holding;
}

namespace {

// The places of a first part a code after it chooses among: its towns, and the counties it names by
// their own name, which the gazetteer knows apart from the city that bears the name ("Sion VS": Sion
// District, whose city the data names Sitten).
Places places_a_code_chooses(const Part& first) {
    auto places = of_level(first.places, "locality");
    for (const auto& county : of_level(first.places, "county"))
        if (own_name_of(county, first)) places.push_back(county);
    return places;
}

}  // namespace

Result<Places> added_towns_named(GazetteerConnection& gazetteer, const Part& part) {
    Places towns;
    for (const auto& text : part.texts)
        for (auto& town : BV_TRY(query_places_by_normalized_name(gazetteer, text)))
            if (town.level == "locality" && is_added_town(town.id)) towns.push_back(std::move(town));
    return towns;
}

Result<Places> added_places_named(GazetteerConnection& gazetteer, const Part& part) {
    Places added;
    auto add = [&](Places found) {
        for (auto& place : found)
            if (is_added_town(place.id) && std::ranges::find(added, place.id, &GazetteerPlace::id) == added.end())
                added.push_back(std::move(place));
    };
    for (const auto& text : part.texts) add(BV_TRY(query_places_by_normalized_name(gazetteer, text)));
    for (const auto& text : part.texts) {
        auto plain = fold_place_text(text);
        if (plain != text) add(BV_TRY(query_places_by_normalized_name(gazetteer, plain)));
        add(BV_TRY(query_places_by_plain_name(gazetteer, plain)));
    }
    return added;
}

// A part after the first that our table of codes reads as a province, state, canton or département
// holding a town of the first part's name is that place ("Matera, MT": the province of Matera, not
// Montana; "Brest (29)": Finistère); a region or county the part also names stays beside it only
// where it holds such a town too, an added town among them ("Revere, MN": Minnesota's village, not
// Mantua's Revere). A code that holds none of them changes nothing. A country's code names the
// country only as the last part, where trees write the country, and only where no other reading of
// the letters holds such a town: "Mainz, DE" is Germany, "Dover, DE" stays Delaware.
Status PartNames::read_codes(std::vector<Part>& parts) {
    auto first = std::ranges::find_if(parts, [](const Part& part) { return !part.places.empty(); });
    if (first == parts.end()) return {};
    auto towns = places_a_code_chooses(*first);
    // The added towns hold a region beside the code only; the code's own towns are the found ones.
    auto added = BV_TRY(added_towns_named(gazetteer_, *first));
    std::vector<std::vector<std::string>> added_around;
    std::vector<std::vector<std::string>> around;  // the ids of the areas enclosing each town
    auto holds_a_town = [&](const GazetteerPlace& area) {
        return std::ranges::any_of(around,
                                   [&](const auto& ids) { return std::ranges::find(ids, area.id) != ids.end(); });
    };
    auto holds_an_added_town = [&](const GazetteerPlace& area) {
        return std::ranges::any_of(added_around,
                                   [&](const auto& ids) { return std::ranges::find(ids, area.id) != ids.end(); });
    };
    auto holds_own_town = [&](const GazetteerPlace& area) {
        for (std::size_t i = 0; i < around.size(); ++i)
            if (own_name_of(towns[i], *first) && std::ranges::find(around[i], area.id) != around[i].end()) return true;
        return false;
    };
    for (auto part = std::next(first); part != parts.end() && !towns.empty(); ++part) {
        auto coded = BV_TRY(counted_only<query_places_by_division_code>(gazetteer_, part->texts.front()));
        // A code that is a place's own name as well is a code only with its dot ("Kent.": Kentucky; "Kent"
        // the county).
        if (coded.empty() ||
            (!part->written_short && part->texts.front().size() > 3 &&
             std::ranges::any_of(part->places, [&](const GazetteerPlace& place) { return own_name_of(place, *part); })))
            continue;
        if (around.empty()) {
            for (const auto& town : towns) around.push_back(BV_TRY(gazetteer_place_ancestors(gazetteer_, town)));
            for (const auto& town : added) added_around.push_back(BV_TRY(gazetteer_place_ancestors(gazetteer_, town)));
        }
        std::erase_if(coded, [&](const GazetteerPlace& area) { return !holds_a_town(area); });
        auto country = [](const GazetteerPlace& area) { return area.level == "country"; };
        auto countries = std::next(part) == parts.end() ? of_level(coded, "country") : Places();
        std::erase_if(coded, country);
        if (!countries.empty()) {
            // Where a country holds the town by its own name, another reading counts only where it does too.
            bool own = std::ranges::any_of(countries, holds_own_town);
            auto holding = [&](const GazetteerPlace& area) {
                return own ? holds_own_town(area) : holds_a_town(area) || holds_an_added_town(area);
            };
            bool otherwise = std::ranges::any_of(coded, holding) ||
                             std::ranges::any_of(part->places, [&](const GazetteerPlace& place) {
                                 return is_area(place) && !country(place) && holding(place);
                             });
            if (!otherwise) {
                part->places = std::move(countries);
                continue;
            }
        }
        // The state the part abbreviates, holding a town of the text's own spelling, is the reading: a
        // coded land holding the name only as another's town gives way ("Bethlehem, Pa.": Pennsylvania,
        // not Pará for Belém).
        if (std::ranges::any_of(part->places,
                                [&](const GazetteerPlace& place) { return is_area(place) && holds_own_town(place); }))
            std::erase_if(coded, [&](const GazetteerPlace& area) { return !holds_own_town(area); });
        if (coded.empty()) continue;
        // Where a coded area holds a town that bears the name as its own, another reading of the
        // letters stays only where it holds one too ("Sora (FR)": Frosinone, not France for a
        // village the data also calls Sora).
        bool own_coded = std::ranges::any_of(coded, holds_own_town);
        for (const auto& place : part->places)
            if (is_area(place) &&
                (own_coded ? holds_own_town(place) : holds_a_town(place) || holds_an_added_town(place)))
                coded.push_back(place);
        part->places = each_once(std::move(coded));
    }
    return {};
}

// An abbreviation never reads a part after a land of a country as another land of it, where in
// plain letters it abbreviates the country: records write the country's abbreviation after a state
// ("Jalisco, Méx." is Mexico, not the State of México; "México, D.F." stays Mexico City). Its lands
// of that country give way to the country.
Status PartNames::read_abbreviations_after_lands(std::vector<Part>& parts) {
    auto land_of_today = [](const GazetteerPlace& place) { return place.id.starts_with("admin1:"); };
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto& part = parts[i];
        const auto& before = parts[i - 1];
        CountryCodes named;
        for (const auto& land : before.places)
            if (land_of_today(land) && own_name_of(land, before)) named.insert(land.country_code);
        auto other_land = [&](const GazetteerPlace& place) {
            return part.abbreviated.contains(place.id) && land_of_today(place) && named.contains(place.country_code) &&
                   std::ranges::find(before.places, place.id, &GazetteerPlace::id) == before.places.end();
        };
        if (std::ranges::none_of(part.places, other_land)) continue;
        Places countries;
        for (const auto& reading : part.texts)
            for (auto& country :
                 of_level(BV_TRY(counted_only<query_places_by_abbreviation>(gazetteer_, fold_place_text(reading))),
                          "country"))
                if (std::ranges::any_of(part.places, [&](const GazetteerPlace& place) {
                        return other_land(place) && place.country_code == country.country_code;
                    }))
                    countries.push_back(std::move(country));
        if (countries.empty()) continue;
        std::erase_if(part.places, other_land);
        part.places.insert(part.places.end(), countries.begin(), countries.end());
        part.places = each_once(std::move(part.places));
    }
    return {};
}

// The part's places found through each of its readings, each once, then those found only
// through a name in plain letters. A qualifier that records abbreviate a place by ("Penna.",
// "LAN") stands for that place alone, unless a place of the countries the later parts name bears
// the text as its own name ("Amity, Berks, Pennsylvania": Berks County, not Berkshire); where no
// later part names a country, a region's or country's own code stands for it alone ("Lebanon,
// NH": New Hampshire, not also Noord-Holland). A first part written as an abbreviation stands for
// the place it abbreviates ("Penna." is Pennsylvania, not Penna in Tuscany), unless it is a
// region's or country's own name ("Man.": the Isle of Man).
Result<Part> PartNames::part_of(const std::string& text, const CountryCodes* later, bool written_short) {
    Part part{readings_of(text), {}, {}, {}};
    auto add = [&](Places found, bool plain) {
        for (auto& place : found)
            if (std::ranges::find(part.places, place.id, &GazetteerPlace::id) == part.places.end()) {
                if (plain) part.plain.insert(place.id);
                part.places.push_back(std::move(place));
            }
    };
    auto turned = compass_turned_before(text);
    Ids named_as_written;
    for (const auto& reading : part.texts) {
        auto found = BV_TRY(counted_places_named(gazetteer_, reading));
        for (const auto& place : found) (reading == turned ? part.turned : named_as_written).insert(place.id);
        add(std::move(found), false);
        for (const auto& place : BV_TRY(counted_only<query_places_by_period_name>(gazetteer_, reading)))
            part.period.insert(place.id);
    }
    std::erase_if(part.turned, [&](const std::string& id) { return named_as_written.contains(id); });
    // In plain letters both ways: "Jyvaskyla" finds Jyväskylä, "Cádiz" the city the data
    // names "Cadiz".
    for (const auto& reading : part.texts) {
        auto plain = fold_place_text(reading);
        if (plain != reading) add(BV_TRY(counted_places_named(gazetteer_, plain)), true);
        add(BV_TRY(counted_only<query_places_by_plain_name>(gazetteer_, plain)), true);
    }
    if (!later && !written_short) {
        // a city's short form that names no place is the city, with its dot or without ("Bklyn"); so is a
        // land's of several words, one of them written short before a word written out ("S. Australia")
        if (!part.places.empty()) return part;
        for (const auto& reading : part.texts)
            for (auto& place : BV_TRY(counted_only<query_places_by_abbreviation>(gazetteer_, reading)))
                if ((place.level == "locality" || (is_region_or_country(place) && reading.contains(' '))) &&
                    std::ranges::find(part.places, place.id, &GazetteerPlace::id) == part.places.end())
                    part.places.push_back(std::move(place));
        return part;
    }
    // A code after a town names no town abroad by another of its names ("LU" is no Luzhou): only one
    // in a country a later part names.
    if (later && is_code(text))
        std::erase_if(part.places, [&](const GazetteerPlace& place) {
            return place.level == "locality" && !own_name_of(place, part) && !later->contains(place.country_code);
        });
    // Districts and lands records name by their seat's name ("Lippstadt, Arnsberg, Westfalen"); a county the
    // land records name with its word before it ("County of Cumberland") answers to its bare name only where
    // a later part names its country ("Windsor, Cumberland, N.S.W."): else the name is another land's county
    // ("Penrith, Cumberland": England's).
    if (later)
        for (const auto& reading : part.texts) {
            auto found = BV_TRY(counted_only<query_places_by_qualifier_name>(gazetteer_, reading));
            std::erase_if(found, [&](const GazetteerPlace& place) {
                return place.level == "county" && place.name.starts_with("County of ") &&
                       !later->contains(place.country_code);
            });
            add(std::move(found), false);
        }
    Places abbreviated;
    for (const auto& reading : part.texts)
        for (auto& place : BV_TRY(counted_only<query_places_by_abbreviation>(gazetteer_, reading)))
            if (std::ranges::find(abbreviated, place.id, &GazetteerPlace::id) == abbreviated.end())
                abbreviated.push_back(std::move(place));
    auto own_land = [&](const GazetteerPlace& place) {
        return is_region_or_country(place) && own_name_of(place, part) &&
               std::ranges::find(part.places, place.id, &GazetteerPlace::id) != part.places.end();
    };
    if (!later) {
        // initials with their dots are a country's own name only as its code, though a language's names of
        // it hold others ("S.A.": South Australia or South Africa, not the United States; "N.H." stays New
        // Hampshire's code)
        bool initials =
            std::ranges::adjacent_find(text, [](char a, char b) { return a != ' ' && b != ' '; }) == text.end();
        auto own_code = [&](const GazetteerPlace& place) {
            if (!initials || place.level != "country") return own_land(place);
            auto letters = text;
            std::erase(letters, ' ');
            return own_land(place) && letters == normalize_place_text(place.country_code);
        };
        if (abbreviated.empty() || std::ranges::any_of(part.places, own_code)) return part;
        return Part{part.texts, std::move(abbreviated), {}, {}};
    }
    // Read by the countries the later parts name, where they name any ("City, NB, NLD" is
    // no New Brunswick).
    if (!later->empty()) abbreviated = in_countries(abbreviated, *later);
    bool own_here = std::ranges::any_of(part.places, [&](const GazetteerPlace& place) {
        return later->contains(place.country_code) && own_name_of(place, part);
    });
    if (abbreviated.empty() || own_here) return part;
    Part short_form{part.texts, std::move(abbreviated), {}, {}};
    for (const auto& place : short_form.places)
        if (std::ranges::find(part.places, place.id, &GazetteerPlace::id) == part.places.end())
            short_form.abbreviated.insert(place.id);
    return short_form;
}

// Places that bear the part's name as written go before those of their kind found only in
// plain letters, where they bear it as their own name ("Rozwadow": Rozwadów, not beside it a town
// that bears "Rozwadow" only as another name); and before those of other countries where the part is
// written in letters beyond the plain ones, which say whose name it is ("Ísland" is Iceland, not Island
// County; "Møn" no Isle of Man; "Cádiz" still the city the data names "Cadiz" in the province of Cádiz).
Places written_first(Places places, const Part& part) {
    if (part.plain.empty()) return places;
    auto plain = [&](const GazetteerPlace& place) { return part.plain.contains(place.id); };
    std::set<std::string, std::less<>> written_levels, written_countries;
    bool marked = fold_place_text(part.texts.front()) != part.texts.front();
    for (const auto& place : places) {
        if (!plain(place) && own_name_of(place, part)) written_levels.insert(place.level);
        if (!plain(place) && marked) written_countries.insert(place.country_code);
    }
    std::erase_if(places, [&](const GazetteerPlace& place) {
        return plain(place) && (written_levels.contains(place.level) ||
                                (!written_countries.empty() && !written_countries.contains(place.country_code)));
    });
    return places;
}

// The places that carry the text as a name the look-up leaves out: of their own region, or of a
// region or land elsewhere.
Result<Places> PartNames::towns_left_out_by(const std::string& text) {
    auto found = BV_TRY(counted_only<query_places_by_own_region_name>(gazetteer_, text));
    for (auto& place : BV_TRY(counted_only<query_places_by_left_out_name>(gazetteer_, text)))
        found.push_back(std::move(place));
    return found;
}

// The countries of the regions, counties and countries these parts name, and of the places of
// today that those held.
Result<CountryCodes> PartNames::context_of(std::span<const Part> parts) {
    CountryCodes codes;
    for (const auto& part : parts)
        for (const auto& place : part.places) {
            if (!is_area(place)) continue;
            codes.insert(place.country_code);
            for (const auto& code : BV_TRY(query_area_members(gazetteer_, place.id))->countries) codes.insert(code);
        }
    return codes;
}

}  // namespace brevanty::place_match
