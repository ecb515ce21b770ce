// What the gazetteer's own sources share: the connection's insides and the row form.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "db/sqlite.h"
#include "places/gazetteer.h"

namespace brevanty {

struct GazetteerConnection::Impl {
    db::Connection conn;
    // Prepared once per connection: a label walk or a match runs them many times.
    std::optional<db::Statement> name_and_parent_of;
    std::optional<db::Statement> places_by_name;
    std::optional<db::Statement> place_by_id;
    std::optional<db::Statement> members_of;
    std::optional<db::Statement> population_of;
    std::optional<db::Statement> places_by_region_name;
    std::optional<db::Statement> towns_of;
    std::optional<db::Statement> counties_of;
    std::optional<db::Statement> largest_town_in;
    std::optional<db::Statement> feature_code_of;
    std::optional<db::Statement> towns_beside;
    std::optional<db::Statement> places_by_left_out_name;
    std::optional<db::Statement> places_by_plain_name;
    std::optional<db::Statement> places_by_abbreviation;
    std::optional<db::Statement> places_by_division_code;
    std::optional<db::Statement> places_by_period_name;
    std::optional<db::Statement> places_by_qualifier_name;
    std::optional<db::Statement> spelling_variants_of;
    std::optional<db::Statement> area_spellings_of;
    std::optional<db::Statement> area_spellings_going_on;
    std::optional<db::Statement> places_spelled;
    std::optional<db::Statement> places_named_going_on;

    // Which of the builder's extras the file has; read on first need.
    struct Extras {
        bool members = false;
        bool population = false;
        bool region_names = false;
        bool left_out_names = false;
        bool plain_names = false;
        bool abbreviations = false;
        bool division_codes = false;
        bool period_names = false;
        bool qualifier_names = false;
        bool shown_names = false;
        bool feature_codes = false;
    };
    std::optional<Extras> extras;
    std::unordered_map<std::string, AreaMembers> members;
    std::unordered_map<std::string, int64_t> populations;
    // What look-ups read, kept: the file is read-only, and a text's readings, and the texts of one
    // file, ask the same names, areas and counties again and again. Names by the table and the text
    // looked up (the rows as read, before the added towns are left out); the largest town by the
    // area and the feature codes asked; the points of the towns by their parent; a place by its id.
    std::unordered_map<std::string, std::vector<GazetteerPlace>> named;
    // The texts of each small table of names (plain names, abbreviations, names of their time, ...),
    // read whole once it has been asked often: most texts looked up there are none of them, while a
    // connection that matches one text should not read a table whole.
    struct TableTexts {
        std::size_t asked = 0;
        std::optional<std::unordered_set<std::string>> texts;
    };
    std::unordered_map<std::string, TableTexts> table_texts;
    std::unordered_map<std::string, std::optional<GazetteerPlace>> largest_towns;
    std::unordered_map<std::string, std::vector<PlacePoint>> town_points;
    std::unordered_map<std::string, std::vector<GazetteerPlace>> counties;
    std::unordered_map<std::string, std::optional<GazetteerPlace>> places_by_id;
    // The spellings near a part's letters, by the kind, the letters changed at most and the letters:
    // the parts of a file's texts repeat (a town's name, a county's, a state's).
    std::unordered_map<std::string, std::vector<NearSpelling>> near_spellings;
    // Whether the spelling index is there to be read: the file's, or one written for the connection.
    bool spelling_index_ready = false;

    // Rows of enclosing places read by label walks; none for an id without a row. The file is
    // read-only, so they stay true for the life of the connection.
    struct AncestorRow {
        std::string name;  // the name labels show
        std::optional<std::string> parent_id;
        std::string own;  // its own name, where labels show another ("Sligo" for "County Sligo")
        std::string level;
        int64_t people = 0;
    };
    std::unordered_map<std::string, std::optional<AncestorRow>> ancestors;

    // The statement in `slot`, prepared on first use, ready to be bound and run.
    Result<db::Statement*> statement(std::optional<db::Statement>& slot, std::string_view sql);
};

// Every query that yields places selects the seven columns id, level, name, country_code,
// admin1_code, longitude, latitude in this order. Maps one such row; a NULL or mistyped value
// is an error.
Result<GazetteerPlace> read_gazetteer_place_row(const db::Statement& row);

// Steps through a statement that yields place rows; any failing row fails the whole read.
Result<std::vector<GazetteerPlace>> read_gazetteer_places(db::Statement& statement);

// The letters with up to `most` of them left out, each text once, the letters themselves among them.
std::vector<std::string> letters_left_out(std::string_view letters, std::size_t most);
// What the spelling index keys a spelling by: its first letters with up to `most` left out.
inline constexpr std::size_t spelling_key_letters = 7;
std::vector<std::string> spelling_keys(std::string_view letters, std::size_t most);
// Writes the spelling index from the connection's own tables into `schema` ("main" or "temp").
Status write_spelling_index(db::Connection& conn, std::string_view schema);

}  // namespace brevanty
