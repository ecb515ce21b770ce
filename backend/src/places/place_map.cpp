/*
 * Builds the places map for one tree. One query reads every fact whose place text is not blank,
 * together with its decision. MapBuilder::add_fact filters each row and files its person under a
 * gazetteer place and its country code, or under the raw place text when no place results. finish
 * turns the gathered numbers into entries. People stay numbers until finish ranks them, which must
 * happen before any ids are read back, and the builder holds the filter by reference, so the
 * filter must outlive it.
 */
#include "places/place_map.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "db/rows.h"
#include "db/tree_db.h"
#include "places/place_candidates.h"
#include "places/place_decisions.h"

namespace brevanty {

namespace {

// Built once; the decision columns start at index 5, the offset add_fact passes to
// read_decision_columns. SQLite's trim strips spaces, so a place made only of spaces is never
// read.
const std::string& map_facts_sql() {
    static const std::string sql = "SELECT f.id,f.person_id,f.kind,f.place,f.date_text," +
                                   std::string(detail::decision_columns) +
                                   " FROM facts f LEFT JOIN place_resolutions r ON r.fact_id=f.id "
                                   "WHERE trim(f.place)<>''";
    return sql;
}

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// People are gathered by number: each id is kept once, and the lists of people stay lists of
// numbers until the answer is written (a large tree repeats its ids in many lists).
class PeopleNumbers {
public:
    // Numbers count up from 0 in first-seen order; a repeated id returns the number it already
    // has.
    uint32_t number_of(std::string_view id) {
        if (auto known = numbers_.find(id); known != numbers_.end()) return known->second;
        auto number = static_cast<uint32_t>(ids_.size());
        ids_.emplace_back(id);
        numbers_.emplace(std::string(id), number);
        return number;
    }

    std::size_t size() const { return ids_.size(); }

    // Called once every id is known: ranks numbers by the byte order of their ids.
    void rank() {
        std::vector<uint32_t> order(ids_.size());
        std::iota(order.begin(), order.end(), 0u);
        std::ranges::sort(order, {}, [&](uint32_t n) -> const std::string& { return ids_[n]; });
        rank_.resize(ids_.size());
        // rank_[n] is id n's position in sorted order: ids {"p2","p10","p1"} sort to numbers
        // 2,1,0, so rank_ becomes {2,1,0}.
        for (uint32_t r = 0; r < order.size(); ++r) rank_[order[r]] = r;
    }

    // The distinct ids of the numbers, in ascending byte order.
    std::vector<std::string> ids(std::vector<uint32_t> numbers) const {
        // Equal numbers share a rank and so sit together for unique; rank() must have run after
        // the last number_of, or rank_ would not cover every number.
        std::ranges::sort(numbers, {}, [&](uint32_t n) { return rank_[n]; });
        auto [first, last] = std::ranges::unique(numbers);
        numbers.erase(first, last);
        std::vector<std::string> ids;
        ids.reserve(numbers.size());
        for (uint32_t n : numbers) ids.push_back(ids_[n]);
        return ids;
    }

private:
    std::vector<std::string> ids_;
    TextMap<uint32_t> numbers_;
    std::vector<uint32_t> rank_;
};

// The people and fact kinds gathered under one place, country or place text.
struct Gathered {
    std::vector<uint32_t> people;
    std::set<std::string, std::less<>> kinds;

    void add(uint32_t person, std::string_view kind) {
        people.push_back(person);
        if (!kinds.contains(kind)) kinds.emplace(kind);
    }
};

bool passes_years(std::string_view date_text, const PlaceMapFilter& filter) {
    // Without bounds every fact passes, undated ones too. With bounds a fact passes when any year
    // in its text is in range: "1840-1860" passes a start of 1850, while a text with no four-digit
    // year never passes.
    if (!filter.year_start && !filter.year_end) return true;
    return std::ranges::any_of(years_of_date_text(date_text), [&](int year) {
        return (!filter.year_start || year >= *filter.year_start) && (!filter.year_end || year <= *filter.year_end);
    });
}

// A point placed by hand, as a place of its own for this fact.
GazetteerPlace manual_map_place(std::string_view fact_id, std::string_view place_text,
                                const StoredPlaceResolution& decision) {
    GazetteerPlace place;
    // The id is per fact, so two hand-placed facts never share an entry, even at the same point.
    place.id = "manual:" + std::string(fact_id);
    place.name = decision.label.empty() ? std::string(place_text) : decision.label;
    place.level = "locality";
    place.country_code = decision.country_code;
    // map_place_of reaches this only after checking that both coordinates are present.
    place.longitude = *decision.longitude;
    place.latitude = *decision.latitude;
    return place;
}

// The facts' walk with everything it gathers; the answer is built from it at the end.
class MapBuilder {
public:
    MapBuilder(const std::filesystem::path& gazetteer, const PlaceMapFilter& filter)
        : matcher_(gazetteer), filter_(filter), query_(normalize_place_text(filter.location_query)) {
        people_filter_.insert(filter.person_ids.begin(), filter.person_ids.end());
    }

    Status add_fact(const db::Statement& row) {
        auto fact_id = BV_TRY(row.get<std::string_view>(0));
        auto person_id = BV_TRY(row.get<std::string_view>(1));
        auto kind = BV_TRY(row.get<std::string_view>(2));
        auto place_text = BV_TRY(row.get<std::string_view>(3));
        auto date_text = BV_TRY(row.get<std::string_view>(4));
        // The conditions that need no database come first.
        if (!filter_.event_kinds.empty() && std::ranges::find(filter_.event_kinds, kind) == filter_.event_kinds.end())
            return {};
        if (!people_filter_.empty() && !people_filter_.contains(person_id)) return {};
        if (!passes_years(date_text, filter_)) return {};

        // The decision is read only for rows that passed the cheaper filters above.
        auto decision = BV_TRY(detail::read_decision_columns(row, 5));
        std::optional<GazetteerPlace> manual;
        // `place` may point into `manual`, so `manual` has to live until the end of this call.
        const GazetteerPlace* place = BV_TRY(map_place_of(fact_id, place_text, decision, manual));
        // The query may match the fact's own text or its map place's label; an unmapped fact can
        // match only by its text.
        if (!query_.empty() && !normalized(place_text).contains(query_) &&
            !(place && normalized(place->label).contains(query_)))
            return {};

        // A person is numbered only once one of their facts passes every filter, so
        // total_people_count counts exactly those people, mapped or not.
        uint32_t person = people_.number_of(person_id);
        if (!place) {
            // Unplaced facts record people but no kinds, keyed by the raw text, so texts that
            // differ only in case stay separate entries.
            gathered_under(unresolved_, place_text).people.push_back(person);
            return {};
        }
        auto entry = places_.find(place->id);
        // The first fact to reach a place id stores its copy of the place; later facts only add
        // people and kinds.
        if (entry == places_.end()) entry = places_.emplace(place->id, PlaceEntry{*place, {}}).first;
        entry->second.gathered.add(person, kind);
        gathered_under(countries_, place->country_code).add(person, kind);
        return {};
    }

    Result<PlaceMap> finish() {
        // This must come before every ids() call below, since ids() sorts by rank.
        people_.rank();
        PlaceMap map;
        map.total_people_count = people_.size();
        for (auto& [id, entry] : places_) map.places.push_back(entry_of(entry.place, std::move(entry.gathered)));
        std::vector<uint32_t> mapped;
        for (auto& [code, gathered] : countries_) {
            // A code the matcher finds no country for is left out, and its people then don't count
            // as mapped, even those placed on the map.
            const auto* country = BV_TRY(matcher_.map_place(code, "country:" + code));
            if (!country) continue;
            mapped.insert(mapped.end(), gathered.people.begin(), gathered.people.end());
            map.countries.push_back(entry_of(*country, std::move(gathered)));
        }
        // ids() drops duplicates, so someone found in two countries counts once.
        map.mapped_people_count = people_.ids(std::move(mapped)).size();
        for (auto& [text, gathered] : unresolved_) {
            auto ids = people_.ids(std::move(gathered.people));
            // Unresolved entries keep their text order; only places and countries are sorted
            // below.
            map.unresolved.push_back({text, ids.size(), std::move(ids)});
        }
        sort_by_people_then_name(map.places);
        sort_by_people_then_name(map.countries);
        return map;
    }

private:
    struct PlaceEntry {
        GazetteerPlace place;
        Gathered gathered;
    };

    // Where the fact lies (none is nullptr): its approved gazetteer place or hand-placed point
    // (made in `manual`), else its unique offline match; a skipped or unresolvable decision puts
    // it nowhere.
    Result<const GazetteerPlace*> map_place_of(std::string_view fact_id, std::string_view place_text,
                                               const std::optional<StoredPlaceResolution>& decision,
                                               std::optional<GazetteerPlace>& manual) {
        // A skipped or permanently unresolved decision keeps the fact off the map even where the
        // offline match would place it.
        if (decision && decision->status != place_status_approved) return nullptr;
        if (decision && decision->gazetteer_id) return matcher_.map_place(place_text, decision->gazetteer_id);
        if (decision && decision->latitude && decision->longitude) {
            manual = manual_map_place(fact_id, place_text, *decision);
            return &*manual;
        }
        // With no decision, or an approval that has neither a gazetteer id nor a full point, the
        // fact falls back to the offline match of its text.
        return matcher_.map_place(place_text, std::nullopt);
    }

    const std::string& normalized(std::string_view text) {
        auto known = normalized_.find(text);
        if (known == normalized_.end())
            known = normalized_.emplace(std::string(text), normalize_place_text(text)).first;
        return known->second;
    }

    using GatheredByText = std::map<std::string, Gathered, std::less<>>;

    static Gathered& gathered_under(GatheredByText& gathered, std::string_view key) {
        auto known = gathered.find(key);
        if (known == gathered.end()) known = gathered.emplace(std::string(key), Gathered{}).first;
        return known->second;
    }

    MapPlace entry_of(const GazetteerPlace& place, Gathered gathered) const {
        // The set of kinds is already distinct and sorted, so copying it keeps that order.
        return build_map_place_entry(place, people_.ids(std::move(gathered.people)),
                                     {gathered.kinds.begin(), gathered.kinds.end()});
    }

    // The entries come in id (or code) order, which stays among equals.
    static void sort_by_people_then_name(std::vector<MapPlace>& entries) {
        // More people come first, then name order; the stable sort keeps id order among full ties.
        std::ranges::stable_sort(entries, [](const MapPlace& a, const MapPlace& b) {
            if (a.people_count != b.people_count) return a.people_count > b.people_count;
            return a.name < b.name;
        });
    }

    PlaceMatcher matcher_;
    const PlaceMapFilter& filter_;
    std::string query_;
    std::set<std::string, std::less<>> people_filter_;
    PeopleNumbers people_;
    TextMap<std::string> normalized_;
    std::map<std::string, PlaceEntry> places_;
    GatheredByText countries_;
    GatheredByText unresolved_;
};

}  // namespace

// Each digit run is consumed whole before its length is checked, so "18500" gives nothing rather
// than 1850, and stoi only ever sees four digits.
std::vector<int> years_of_date_text(std::string_view text) {
    std::vector<int> years;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_ascii_digit(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && is_ascii_digit(text[end])) ++end;
        if (end - i == 4) years.push_back(std::stoi(std::string(text.substr(i, 4))));
        i = end;
    }
    return years;
}

MapPlace build_map_place_entry(const GazetteerPlace& place, std::vector<std::string> person_ids,
                               std::vector<std::string> kinds) {
    // Counted before person_ids is moved into the entry.
    auto people_count = person_ids.size();
    return MapPlace{
        .id = place.id,
        .name = place.name,
        .level = place.level,
        .country_code = place.country_code,
        .region_code = place.admin1_code,
        .longitude = place.longitude,
        .latitude = place.latitude,
        .people_count = people_count,
        .person_ids = std::move(person_ids),
        .event_kinds = std::move(kinds),
    };
}

Result<PlaceMap> build_place_map(const std::filesystem::path& data_dir, const std::filesystem::path& gazetteer,
                                 std::string_view tree_id, const PlaceMapFilter& filter) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    auto rows = BV_TRY(conn.prepare(map_facts_sql()));
    MapBuilder builder(gazetteer, filter);
    // The first failing row stops the walk, and its error is returned.
    BV_TRY_STATUS(rows.for_each_row([&](const db::Statement& row) { return builder.add_fact(row); }));
    return builder.finish();
}

}  // namespace brevanty
