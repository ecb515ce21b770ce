#include "shown_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <unordered_set>

#include "assemble.h"
#include "places/gazetteer.h"

namespace gazetteer_builder {

namespace {

using brevanty::fold_place_text;
using brevanty::normalize_place_text;
using Index = std::unordered_map<std::string, std::size_t>;
using Fixed = std::unordered_set<std::string>;  // the ids of the places the table names as they are shown

// A name as two places' names are compared: normalised, in plain letters.
std::string key_of(std::string_view name) {
    return fold_place_text(normalize_place_text(name));
}

bool has_word(std::string_view normalized, std::string_view word) {
    auto words = " " + std::string(normalized) + " ";
    return words.find(" " + std::string(word) + " ") != std::string::npos;
}

Index index_of(const std::vector<BuiltPlace>& places) {
    Index index;
    for (std::size_t i = 0; i < places.size(); ++i) index.emplace(places[i].id, i);
    return index;
}

BuiltPlace* place_at(std::vector<BuiltPlace>& places, const Index& index, const std::optional<std::string>& id) {
    if (!id) return nullptr;
    auto found = index.find(*id);
    return found == index.end() ? nullptr : &places[found->second];
}

// The name the place's label shows.
const std::string& shown(const BuiltPlace& place) {
    return place.shown_name ? *place.shown_name : place.name;
}

// Shows the place by another name in labels; its names, and its own name that the matching reads,
// stay as they were.
LabelChange rename(BuiltPlace& place, std::string name, LabelChange::Why why) {
    LabelChange change{.why = why, .id = place.id, .from = shown(place), .to = name};
    place.shown_name = std::move(name);
    return change;
}

// Gives the place the name its label shows as one more name, so that the label is found again.
void add_name(BuiltPlace& place, const std::string& name) {
    auto normalized = normalize_place_text(name);
    if (std::ranges::find(place.names, normalized) == place.names.end()) place.names.push_back(std::move(normalized));
}

std::unexpected<brevanty::Error> row_error(const ShownName& row, std::string_view what) {
    return brevanty::fail(fmt::format("shown-names.tsv line {}: {}", row.line, what));
}

// The towns the table gives an English name, which must be one of the town's names in the data;
// it becomes the town's own name.
brevanty::Status english_town_names(std::vector<BuiltPlace>& places, const Index& index, const Sources& sources,
                                    std::vector<LabelChange>& changes) {
    std::unordered_map<int64_t, const LocalityRecord*> localities;
    for (const auto& locality : sources.localities) localities.emplace(locality.geoname_id, &locality);
    for (const auto& row : sources.shown_names) {
        if (row.kind != ShownName::Kind::Town) continue;
        auto* town = place_at(places, index, "geonames:" + std::to_string(row.town_id));
        auto locality = localities.find(row.town_id);
        if (!town || locality == localities.end()) return row_error(row, "no town of the data has that id");
        if (normalize_place_text(town->name) != normalize_place_text(row.name))
            return row_error(row, "the town of that id is " + town->name + ", not " + row.name);
        // The data may write the name in other capitals ("Hay-on-wye").
        const auto& alternates = locality->second->alternate_names;
        auto shown_name = normalize_place_text(row.shown);
        if (std::ranges::none_of(alternates,
                                 [&](const auto& name) { return normalize_place_text(name) == shown_name; }))
            return row_error(row, row.shown + " is none of the names the data gives " + row.name);
        // Elsewhere the table gives the name records give a town the data names otherwise ("Cava
        // de' Tirreni" for "Cava Dè Tirreni").
        auto why = town->country_code == "IE" ? LabelChange::Why::EnglishName : LabelChange::Why::OwnName;
        changes.push_back(rename(*town, row.shown, why));
        // Records name the town in English, so that is its own name to the matching too: "Galway"
        // is the city (a name the data's alternates left out for naming its county), its Irish
        // name one of its names. A town the data names by the first words of its name ("Hay" for
        // Hay-on-Wye) keeps that name as its own: records write it so too.
        add_name(*town, row.shown);
        if (normalize_place_text(row.shown).starts_with(normalize_place_text(town->name) + " ")) continue;
        town->name = row.shown;
    }
    return {};
}

// Whether a town the area holds bears the name: the area is the city ("Wien Stadt" is Vienna).
bool holds_town_named(const std::vector<BuiltPlace>& places, const BuiltPlace& area, const std::string& name) {
    auto normalized = normalize_place_text(name);
    return std::ranges::any_of(places, [&](const BuiltPlace& town) {
        return town.level == "locality" && town.parent_id == area.id &&
               std::ranges::find(town.names, normalized) != town.names.end();
    });
}

// The regions and counties the table names as their records do, each shown as the table gives it,
// with nothing added: a name the data writes so already ("Vienna") is only kept from other forms. The
// name shown, and the names the row says it was shown by before, find the area too, unless one is the
// name of the city the area is, which it leaves to the city.
brevanty::Status own_area_names(std::vector<BuiltPlace>& places, const Index& index, const Sources& sources,
                                std::vector<LabelChange>& changes, Fixed& fixed) {
    for (const auto& row : sources.shown_names) {
        if (row.kind != ShownName::Kind::Area) continue;
        // a place of our historic table by its id, which a new name in the table would change
        bool historic = row.code.starts_with("historic:");
        auto level = historic ? "" : std::ranges::count(row.code, '.') == 1 ? "admin1:" : "admin2:";
        auto* area = place_at(places, index, level + row.code);
        if (!area) return row_error(row, "no region or county of the data has that code");
        if (normalize_place_text(area->name) != normalize_place_text(row.name))
            return row_error(row, "the area of that code is " + area->name + ", not " + row.name);
        fixed.insert(area->id);
        // (a land of its time keeps the names it answers to: "Neumark" alone is a Saxon town's)
        auto find_by = [&](const std::string& name) {
            if (!historic && !holds_town_named(places, *area, name)) add_name(*area, name);
        };
        std::ranges::for_each(row.other_forms, find_by);
        if (row.shown == shown(*area)) continue;
        find_by(row.shown);
        changes.push_back(rename(*area, row.shown, LabelChange::Why::OwnName));
    }
    return {};
}

// The name in the letters Romanian writes: "ă" for the data's "ã", and "ș", "ț" with the comma
// below for the cedilla of Turkish "ş" and "ţ".
std::string in_romanian_letters(std::string name) {
    static constexpr std::pair<std::string_view, std::string_view> letters[]{{"ã", "ă"}, {"Ã", "Ă"}, {"ş", "ș"},
                                                                             {"Ş", "Ș"}, {"ţ", "ț"}, {"Ţ", "Ț"}};
    for (auto [from, to] : letters)
        for (auto at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
            name.replace(at, from.size(), to);
    return name;
}

// The places of Romania and Moldova, shown in Romanian letters; a place's own name too, which a
// search shows beside its label.
void romanian_letters(std::vector<BuiltPlace>& places, std::vector<LabelChange>& changes) {
    for (auto& place : places) {
        if (place.country_code != "RO" && place.country_code != "MD") continue;
        auto written = in_romanian_letters(shown(place));
        if (written == shown(place)) continue;
        add_name(place, written);
        changes.push_back(rename(place, std::move(written), LabelChange::Why::Letters));
        place.name = in_romanian_letters(place.name);
    }
}

// "Powys, Sir" -> "Sir Powys": how the GNS writes a name with its generic word.
std::string uninverted(const std::string& name) {
    auto comma = name.find(", ");
    if (comma == std::string::npos) return name;
    return name.substr(comma + 2) + " " + name.substr(0, comma);
}

// Whether the feature gives the name as one in another language than English: among its alternates,
// or as its GNS name of another language.
bool in_another_language(const RegionFeature& feature, const std::string& name) {
    auto own = normalize_place_text(name);
    auto named = [&](const std::string& other) { return normalize_place_text(other) == own; };
    if (std::ranges::any_of(feature.alternates, named)) return true;
    return !feature.gns_language.empty() && feature.gns_language != "eng" && named(uninverted(feature.gns_name));
}

// Whether the county lies where Irish or Welsh is spoken beside English: Ireland, Northern Ireland,
// Wales.
bool in_ireland_or_wales(const BuiltPlace& county) {
    return county.country_code == "IE" || county.id.starts_with("admin2:GB.WLS.") ||
           county.id.starts_with("admin2:GB.NIR.");
}

// Natural Earth's features of Britain and Ireland are their counties ("IE.02" is the data's county
// "IE.U.02"): a county the data names in Irish or Welsh is shown by the feature's English name.
void english_county_names(std::vector<BuiltPlace>& places, const Sources& sources, const Fixed& fixed,
                          std::vector<LabelChange>& changes) {
    std::map<std::pair<std::string, std::string>, std::vector<BuiltPlace*>> counties;  // country, last code part
    for (auto& place : places)
        if (place.level == "county" && place.id.starts_with("admin2:") && in_ireland_or_wales(place) &&
            !fixed.contains(place.id))
            counties[{place.country_code, place.id.substr(place.id.rfind('.') + 1)}].push_back(&place);
    for (const auto& feature : sources.region_features) {
        auto dot = feature.admin1_code.find('.');
        if (dot == std::string::npos || feature.english.empty()) continue;
        auto found = counties.find({feature.country_code, feature.admin1_code.substr(dot + 1)});
        if (found == counties.end() || found->second.size() != 1) continue;
        auto& county = *found->second.front();
        if (normalize_place_text(feature.english) != normalize_place_text(shown(county)) &&
            in_another_language(feature, county.name))
            changes.push_back(rename(county, feature.english, LabelChange::Why::EnglishName));
    }
}

// The positions of the areas named like a town whose label would read as theirs: a town that lies
// in them, or beside them in the place that holds both (the council area of Sydney beside the city,
// which the data puts straight in New South Wales). Names compare accents and all ("Quebec" holds
// "Québec", its French name, and stays as it is).
std::set<std::size_t> named_like_a_town(const std::vector<BuiltPlace>& places, const Index& index) {
    std::unordered_map<std::string, std::vector<std::size_t>> areas_in;  // parent -> areas
    for (std::size_t i = 0; i < places.size(); ++i)
        if ((places[i].level == "region" || places[i].level == "county") && places[i].parent_id)
            areas_in[*places[i].parent_id].push_back(i);
    std::set<std::size_t> named;
    for (const auto& town : places) {
        // A town added without counted people is too little known to be read for its area.
        if (town.level != "locality" || brevanty::is_added_town(town.id)) continue;
        auto key = normalize_place_text(shown(town));
        auto alike = [&](std::size_t at) { return normalize_place_text(shown(places[at])) == key; };
        if (town.parent_id)
            for (auto at : areas_in[*town.parent_id])
                if (alike(at)) named.insert(at);
        std::unordered_set<std::string> seen;
        for (auto parent = town.parent_id; parent && seen.insert(*parent).second;) {
            auto found = index.find(*parent);
            if (found == index.end() || places[found->second].level == "country") break;
            if (alike(found->second)) named.insert(found->second);
            parent = places[found->second].parent_id;
        }
    }
    return named;
}

// A name in the genitive, each of the names "och" joins taking it ("Göteborgs och Bohus").
std::string genitive_of(const std::string& name) {
    static constexpr std::string_view joined = " och ";
    if (auto at = name.find(joined); at != std::string::npos)
        return genitive_of(name.substr(0, at)) + std::string(joined) + genitive_of(name.substr(at + joined.size()));
    return name.ends_with('s') ? name : name + "s";
}

// A division's name with its word, as its records write it: Norway's amter and Sweden's län in
// the genitive ("Kristians amt", "Hedemarkens amt", "Kristianstads län", "Göteborgs och Bohus län"),
// Denmark's not ("Aalborg amt"), the others in English.
std::optional<std::string> historic_form(const HistoricArea& row, const std::string& country) {
    const auto& name = row.name;
    bool genitive = row.division == "lan" || (row.division == "amt" && country == "NO");
    auto owner = genitive ? genitive_of(name) : name;
    if (row.division == "amt") return owner + " amt";
    if (row.division == "lan") return owner + " län";
    if (row.division == "governorate") return name + " Governorate";
    if (row.division == "province") return name + " Province";
    if (row.division == "comitat") return name + " County";
    if (row.kind == HistoricArea::Kind::County && (country == "IE" || row.in == "GB.NIR")) return "County " + name;
    return std::nullopt;
}

// Whether the name already says its kind: a generic word ("County Antrim", "Viborg Amt"), or a word
// of the row's division or of its Natural Earth feature's kind.
bool says_its_kind(const std::string& name, std::initializer_list<std::string_view> kinds) {
    auto normalized = normalize_place_text(name);
    if (!brevanty::without_generic_words(normalized).empty()) return true;
    for (auto kind : kinds) {
        auto word = normalize_place_text(kind);
        if (!word.empty() && has_word(normalized, word)) return true;
    }
    return false;
}

// The seat of a historic row: the largest counted town that bears its seat's name.
const BuiltPlace* seat_of(const HistoricArea& row, const std::vector<BuiltPlace>& places) {
    if (row.seat.empty()) return nullptr;
    auto seat = normalize_place_text(row.seat);
    const BuiltPlace* found = nullptr;
    for (const auto& place : places)
        if (place.level == "locality" && !brevanty::is_added_town(place.id) &&
            std::ranges::find(place.names, seat) != place.names.end() &&
            (!found || place.population.value_or(0) > found->population.value_or(0)))
            found = &place;
    return found;
}

bool bears(const BuiltPlace& town, const std::string& name) {
    auto key = key_of(name);
    return std::ranges::any_of(town.names, [&](const std::string& other) { return fold_place_text(other) == key; });
}

// The historic table's divisions and Irish counties of their own: an amt or län always shows its
// word, any other the word of its kind where it is named like its seat.
void historic_kinds(std::vector<BuiltPlace>& places, const Index& index, const Sources& sources,
                    const HistoricIds& historic_ids, std::vector<LabelChange>& changes) {
    for (const auto& row : sources.historic_areas) {
        if (row.is || (row.division.empty() && row.kind != HistoricArea::Kind::County)) continue;
        auto id = historic_ids.find(row.name);
        auto* place = id == historic_ids.end() ? nullptr : place_at(places, index, id->second);
        auto word = row.division == "lan" ? std::string_view("län") : std::string_view(row.division);
        if (!place || says_its_kind(shown(*place), {word})) continue;
        auto form = historic_form(row, place->country_code);
        if (!form) continue;
        bool always = row.division == "amt" || row.division == "lan";
        const auto* seat = always ? nullptr : seat_of(row, places);
        if (always || (seat && bears(*seat, row.name)))
            changes.push_back(rename(*place, *form, LabelChange::Why::Kind));
    }
}

// The feature of a region: the one that bears its name, else the first with its code.
const RegionFeature* feature_of(const BuiltPlace& region, const Sources& sources) {
    const RegionFeature* first = nullptr;
    auto code = region.id.substr(region.id.find(':') + 1);
    auto own = normalize_place_text(region.name);
    for (const auto& feature : sources.region_features) {
        if (feature.admin1_code != code) continue;
        if (std::ranges::any_of(feature.names, [&](const auto& name) { return normalize_place_text(name) == own; }))
            return &feature;
        if (!first) first = &feature;
    }
    return first;
}

// A region's name with its kind in its country's language, as its feature gives it ("Stockholms
// län", "Oslo fylke"); the name as written must stand in it, accents and all.
std::optional<std::string> native_form(const BuiltPlace& region, const RegionFeature& feature) {
    for (const auto& kind : feature.kinds) {
        if (normalize_place_text(kind).empty()) continue;
        std::vector<std::string> forms{region.name + " " + kind, region.name + "s " + kind, kind + " " + region.name};
        for (auto& form : forms) form = normalize_place_text(form);
        for (const auto& name : feature.language_names)
            if (name.find(region.name) != std::string::npos && name.find(',') == std::string::npos &&
                std::ranges::find(forms, normalize_place_text(name)) != forms.end())
                return name;
    }
    return std::nullopt;
}

// The form of the table of names shown for a country's counties or regions.
std::optional<std::string> table_form(const Sources& sources, ShownName::Kind kind, const std::string& country) {
    for (const auto& row : sources.shown_names)
        if (row.kind == kind && row.name == country) return row.shown;
    return std::nullopt;
}

// Natural Earth's English word for the kind ("State", "Prefecture"), each word capitalised, where
// it is plain words.
std::optional<std::string> english_form(const RegionFeature& feature) {
    auto kind = feature.kind_english;
    if (normalize_place_text(kind).empty() || kind.find_first_of("()/|,") != std::string::npos) return std::nullopt;
    for (std::size_t i = 0; i < kind.size(); ++i)
        if (i == 0 || kind[i - 1] == ' ')
            kind[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[i])));
    return "{} " + kind;
}

// Whether a Scandinavian name takes no "s" in the genitive: it ends in one, in x or z, or in a vowel
// ("Västerås kommun", "Malmö kommun", but "Helsingborgs kommun").
bool genitive_as_is(const std::string& name) {
    auto folded = fold_place_text(normalize_place_text(name));
    return folded.empty() || std::string_view("sxzaeiouy").find(folded.back()) != std::string_view::npos;
}

// The form with the name for "{}", or its genitive for "{}s" ("{}s kommun").
std::string filled(const std::string& pattern, const std::string& name) {
    if (auto at = pattern.find("{}s"); at != std::string::npos)
        return pattern.substr(0, at) + name + (genitive_as_is(name) ? "" : "s") + pattern.substr(at + 3);
    return fmt::format(fmt::runtime(pattern), name);
}

// The regions and counties of today named like a town.
void today_kinds(std::vector<BuiltPlace>& places, const Index& index, const Sources& sources, const Fixed& fixed,
                 std::vector<LabelChange>& changes) {
    for (auto at : named_like_a_town(places, index)) {
        auto& place = places[at];
        if ((!place.id.starts_with("admin1:") && !place.id.starts_with("admin2:")) || fixed.contains(place.id))
            continue;
        bool region = place.level == "region";
        const auto* feature = region ? feature_of(place, sources) : nullptr;
        std::vector<std::string_view> kinds;
        if (feature) {
            kinds.insert(kinds.end(), feature->kinds.begin(), feature->kinds.end());
            kinds.push_back(feature->kind_english);
        }
        const auto& name = shown(place);
        if (std::ranges::any_of(kinds, [&](auto kind) { return says_its_kind(name, {kind}); }) ||
            says_its_kind(name, {}))
            continue;
        auto pattern =
            table_form(sources, region ? ShownName::Kind::Region : ShownName::Kind::County, place.country_code);
        if (!pattern && feature) pattern = english_form(*feature);
        std::optional<std::string> form;
        if (pattern == "native") form = feature ? native_form(place, *feature) : std::nullopt;
        else if (pattern) form = filled(*pattern, name);
        if (form && *form != name) changes.push_back(rename(place, *form, LabelChange::Why::Kind));
    }
}

bool plain_letters(std::string_view name) {
    return std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The countries whose languages write their names in Latin letters with accents: those of Europe
// and Latin America. Elsewhere a name's accents are a transliteration's ("Sītāpur"), which records
// do not write.
bool writes_latin_accents(const std::string& country) {
    static const std::unordered_set<std::string> countries{
        "AD", "AT", "AX", "BE", "CH", "CZ", "DE", "DK", "EE", "ES", "FI", "FO", "FR", "HR", "HU", "IS", "IT", "LI",
        "LT", "LU", "LV", "MC", "MD", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK", "SM", "AR", "BO", "BR",
        "CL", "CO", "CR", "CU", "DO", "EC", "GT", "HN", "MX", "NI", "PA", "PE", "PR", "PY", "SV", "UY", "VE"};
    return countries.contains(country);
}

// Whether two names differ in their letters, not only in case or punctuation ("Samtskhe–Javakheti").
bool other_letters(const std::string& name, const std::string& other) {
    return normalize_place_text(name) != normalize_place_text(other);
}

// A region the data writes in plain letters ("Vysocina", "Baden-Wurttemberg") is shown by its
// Natural Earth feature's own or English name where that writes it with its letters; its names in
// other languages ("Califórnia") are not its country's.
void region_letters(std::vector<BuiltPlace>& places, const Sources& sources, const Fixed& fixed,
                    std::vector<LabelChange>& changes) {
    for (auto& region : places) {
        if (!region.id.starts_with("admin1:") || fixed.contains(region.id) || !plain_letters(shown(region)) ||
            !writes_latin_accents(region.country_code))
            continue;
        const auto* feature = feature_of(region, sources);
        if (!feature) continue;
        auto key = key_of(shown(region));
        for (const auto* name : {&feature->own, &feature->english}) {
            if (plain_letters(*name) || key_of(*name) != key || !other_letters(*name, shown(region))) continue;
            add_name(region, *name);
            changes.push_back(rename(region, *name, LabelChange::Why::Accents));
            break;
        }
    }
}

// A town and its county named alike, one in plain letters and one with its country's ("Ukmerge" in
// "Ukmergė"), are both shown and named with the letters; the label then names the place once.
void town_and_county_letters(std::vector<BuiltPlace>& places, const Index& index, const Fixed& fixed,
                             std::vector<LabelChange>& changes) {
    for (auto& town : places) {
        if (town.level != "locality" || !writes_latin_accents(town.country_code)) continue;
        auto* county = place_at(places, index, town.parent_id);
        if (!county || !county->id.starts_with("admin2:") || !other_letters(shown(*county), shown(town)) ||
            key_of(shown(*county)) != key_of(shown(town)))
            continue;
        bool town_plain = plain_letters(shown(town)), county_plain = plain_letters(shown(*county));
        auto& plain = town_plain ? town : *county;
        const auto& written = town_plain ? *county : town;
        if (town_plain == county_plain || fixed.contains(plain.id)) continue;
        add_name(plain, shown(written));
        changes.push_back(rename(plain, shown(written), LabelChange::Why::Accents));
        // Its own name too: a label then leaves out no area for bearing the plain name.
        plain.name = shown(written);
    }
}

// An Italian comune's seat the data names with its ward ("Teggiano-Macchiaroli", "Pedace-Perito") is
// shown by the comune's name, which the data gives among its names, and takes it as its own; a
// comune named with two places ("Bovisio-Masciago", whose whole name the data gives among its names
// too) keeps its name.
void towns_without_their_wards(std::vector<BuiltPlace>& places, const Index& index, const Sources& sources,
                               std::vector<LabelChange>& changes) {
    for (const auto& locality : sources.localities) {
        if (locality.country_code != "IT" || locality.feature_code != "PPLA3") continue;
        const auto& name = locality.name;
        auto dash = name.find('-');
        if (dash == std::string::npos || name.find(" - ") != std::string::npos) continue;
        auto comune = name.substr(0, dash);
        const auto& alternates = locality.alternate_names;
        auto whole = normalize_place_text(name);
        if (std::ranges::find(alternates, comune) == alternates.end() ||
            std::ranges::any_of(alternates, [&](const auto& other) { return normalize_place_text(other) == whole; }))
            continue;
        auto* town = place_at(places, index, "geonames:" + std::to_string(locality.geoname_id));
        if (!town || shown(*town) != name) continue;
        add_name(*town, comune);
        changes.push_back(rename(*town, comune, LabelChange::Why::TownName));
        town->name = comune;
    }
}

// The countries of the British Isles write a saint's name in a place's name "St", with no dot ("St
// Ives", "St Helier", "Port St Mary"); the data writes "Saint" or "St." for some of them, so that a
// town's label named its parish twice ("Saint Helier, St Helier, Jersey") and two towns of one name
// differently ("Saint Ives" beside "St Ives").
void saints_as_their_country_writes_them(std::vector<BuiltPlace>& places, std::vector<LabelChange>& changes) {
    static constexpr std::string_view countries[]{"GB", "IE", "IM", "JE", "GG"};
    for (auto& place : places) {
        if (std::ranges::find(countries, place.country_code) == std::end(countries)) continue;
        std::string name;
        for (auto word : std::views::split(std::string_view(shown(place)), ' ')) {
            std::string_view written(word.begin(), word.end());
            if (!name.empty()) name += ' ';
            name += written == "Saint" || written == "St." ? "St" : written;
        }
        if (name == shown(place)) continue;
        add_name(place, name);
        changes.push_back(rename(place, std::move(name), LabelChange::Why::Saint));
    }
}

// The islands of a bailiwick that the data puts in the country named after another of its islands
// ("Alderney, Guernsey") lie in the bailiwick, a place of the historic table ("Alderney, Bailiwick of
// Guernsey"). Their country's code still holds them.
brevanty::Status islands_of_their_own(std::vector<BuiltPlace>& places, const Index& index, const Sources& sources,
                                      const HistoricIds& historic_ids, std::vector<LabelChange>& changes) {
    for (const auto& row : sources.shown_names) {
        if (row.kind != ShownName::Kind::Island) continue;
        auto id = row.town_id != 0 ? "geonames:" + std::to_string(row.town_id)
                                   : (std::ranges::count(row.code, '.') == 1 ? "admin1:" : "admin2:") + row.code;
        auto* island = place_at(places, index, id);
        if (!island) return row_error(row, "no place of the data has that code or id");
        if (normalize_place_text(island->name) != normalize_place_text(row.name))
            return row_error(row, "the place of that code or id is " + island->name + ", not " + row.name);
        auto bailiwick = historic_ids.find(row.shown);
        if (bailiwick == historic_ids.end()) return row_error(row, row.shown + " is no place of the historic table");
        changes.push_back({.why = LabelChange::Why::Island,
                           .id = island->id,
                           .from = island->parent_id.value_or(""),
                           .to = bailiwick->second});
        island->parent_id = bailiwick->second;
    }
    return {};
}

// The name in a form with "{}" ("Province of {}" holds "Florence"), if it is in it.
std::optional<std::string> name_in_form(const std::string& name, std::string_view form) {
    auto at = form.find("{}");
    auto before = form.substr(0, at), after = form.substr(at + 2);
    if (name.size() <= before.size() + after.size() || !name.starts_with(before) || !name.ends_with(after))
        return std::nullopt;
    return name.substr(before.size(), name.size() - before.size() - after.size());
}

// The words of a form that say its kind ("provincia" of "Provincia di {}"); short words such as
// "di" and "de" say nothing.
std::vector<std::string> kind_words(std::string_view form) {
    std::vector<std::string> words;
    std::string normalized = normalize_place_text(form);
    std::size_t start = 0;
    while (start < normalized.size()) {
        auto end = std::min(normalized.find(' ', start), normalized.size());
        if (end - start > 3) words.push_back(normalized.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The table's every rows: each county or region of the country in the row's form. A name in one
// of the row's other forms ("Province of Florence", "Freiburg Region") takes the row's form with
// its name, and so does a name that says no kind ("Trapani"); a name that says its kind otherwise
// ("Provincia autonoma di Trento") or that the table names as it is stays.
void one_form(std::vector<BuiltPlace>& places, const Sources& sources, const Fixed& fixed,
              std::vector<LabelChange>& changes) {
    for (const auto& row : sources.shown_names) {
        if (row.kind != ShownName::Kind::Every) continue;
        auto words = kind_words(row.shown);
        for (auto& place : places) {
            if (place.country_code != row.name || place.level != row.code || fixed.contains(place.id) ||
                (!place.id.starts_with("admin1:") && !place.id.starts_with("admin2:")))
                continue;
            const auto& name = shown(place);
            std::optional<std::string> bare;
            for (const auto& form : row.other_forms)
                if (!bare) bare = name_in_form(name, form);
            if (!bare) {
                auto normalized = normalize_place_text(name);
                bool says_kind = says_its_kind(name, {}) || std::ranges::any_of(words, [&](const auto& word) {
                                     return has_word(normalized, word);
                                 });
                if (says_kind) continue;
                bare = name;
            }
            auto form = filled(row.shown, *bare);
            if (form == name) continue;
            add_name(place, form);
            changes.push_back(rename(place, std::move(form), LabelChange::Why::OneForm));
        }
    }
}

bool names_a_ward(const std::string& name) {
    auto normalized = normalize_place_text(name);
    return has_word(normalized, "barrio") || has_word(normalized, "ward");
}

}  // namespace

std::vector<LabelChange> take_seats_out_of_wards(std::vector<BuiltPlace>& places) {
    auto index = index_of(places);
    std::vector<LabelChange> changes;
    for (auto& town : places) {
        // the seats of regions and the capital ("San Juan" in the barrio of Old San Juan), and the seat named
        // like the island it is the town of ("Saint Croix", which the data puts in the subdistrict Southcentral)
        bool seat = town.feature_code && (town.feature_code->starts_with("PPLA") || *town.feature_code == "PPLC");
        if (town.level != "locality" || !seat) continue;
        const auto* ward = place_at(places, index, town.parent_id);
        if (!ward || ward->level != "county") continue;
        const auto* region = place_at(places, index, ward->parent_id);
        if (!region || region->level != "region") continue;
        bool in_own_ward = names_a_ward(ward->name) && key_of(region->name) == key_of(town.name);
        bool island_town = key_of(region->name) == key_of(town.name + " Island");
        if (!in_own_ward && !island_town) continue;
        changes.push_back({.why = LabelChange::Why::OutOfWard, .id = town.id, .from = ward->name, .to = region->name});
        town.parent_id = region->id;
    }
    return changes;
}

brevanty::Result<std::vector<LabelChange>> show_names_in_users_words(std::vector<BuiltPlace>& places,
                                                                     const Sources& sources,
                                                                     const HistoricIds& historic_ids) {
    auto index = index_of(places);
    std::vector<LabelChange> changes;
    Fixed fixed;
    BV_TRY_STATUS(own_area_names(places, index, sources, changes, fixed));
    romanian_letters(places, changes);
    BV_TRY_STATUS(english_town_names(places, index, sources, changes));
    BV_TRY_STATUS(islands_of_their_own(places, index, sources, historic_ids, changes));
    english_county_names(places, sources, fixed, changes);
    region_letters(places, sources, fixed, changes);
    town_and_county_letters(places, index, fixed, changes);
    towns_without_their_wards(places, index, sources, changes);
    one_form(places, sources, fixed, changes);
    historic_kinds(places, index, sources, historic_ids, changes);
    today_kinds(places, index, sources, fixed, changes);
    saints_as_their_country_writes_them(places, changes);
    std::ranges::sort(changes);
    return changes;
}

}  // namespace gazetteer_builder
