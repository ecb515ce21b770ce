// People of a tree: the search, the tree core the chart needs, one person in detail, saving a
// person from the front end's edit, and deleting people with the preview of what goes with them.
//
// Every operation that takes the data folder opens the tree with open_tree_db (whose messages it
// passes on) and closes it before it answers; the ones that take a connection read through the
// caller's connection and leave it open. Writes run in one deferred transaction that also holds
// their change entry and the raised revision.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "db/records.h"
#include "db/sqlite.h"

namespace brevanty {

// Everything the tree chart needs at once: every person in light form (no notes, no variants, at
// most a date-only birth and death fact), ascending by name (people of one name in storage
// order); every relationship in insertion order; and the home person.
struct TreeCore {
    std::vector<Person> people;
    std::vector<Relationship> relationships;
    std::optional<std::string> home_person_id;
    bool operator==(const TreeCore&) const = default;
};

}  // namespace brevanty

namespace brevanty::json {

template <>
struct Record<TreeCore> {
    static constexpr std::string_view name = "TreeCore";
    static constexpr auto fields = std::tuple{
        field("people", &TreeCore::people),
        field("relationships", &TreeCore::relationships),
        field("homePersonId", &TreeCore::home_person_id),
    };
};

}  // namespace brevanty::json

namespace brevanty::db {

// The messages of saving and deleting people.
inline constexpr std::string_view enter_person_name_message = "Enter a person's name";
inline constexpr std::string_view invalid_living_status_message = "Invalid living status";
inline constexpr std::string_view fact_not_of_person_message = "Fact does not belong to this person";
inline constexpr std::string_view select_people_to_delete_message = "Select at least one person to delete";
inline constexpr std::string_view selected_person_not_found_message = "A selected person was not found";

// The search pattern of no text, which every name matches.
inline constexpr std::string_view every_name_pattern = "%%";

// The search pattern for SQLite's LIKE ... ESCAPE '\': the trimmed text with "\", "%" and "_"
// escaped, between two "%". None and a blank text give "%%", which matches every name.
std::string people_search_pattern(std::optional<std::string_view> text);

// The people whose name or any name variant contains the text (ASCII letters in either case),
// each listed once and complete with all its variants (ascending) and facts (by kind, then date
// text), ascending by name. No text lists every person of the tree.
Result<std::vector<Person>> search_people(const std::filesystem::path& data_dir, std::string_view tree_id,
                                          std::optional<std::string_view> text);

// The answer of `list_people`: the JSON list of search_people. Without a text it is written
// straight from the rows, without the records in between.
Result<std::string> write_people_list_answer(const std::filesystem::path& data_dir, std::string_view tree_id,
                                             std::optional<std::string_view> text);

// The tree core (command `load_tree_core`). Reading the home person clears a stored id that no
// longer names a person.
Result<TreeCore> read_tree_core(const std::filesystem::path& data_dir, std::string_view tree_id);

// The compact JSON object of a tree core: `people`, `relationships`, `homePersonId`.
std::string write_tree_core_json(const TreeCore& core);

// The same text as write_tree_core_json(read_tree_core(...)), written straight from the rows
// without the records in between (the answer of `load_tree_core`).
Result<std::string> write_tree_core_answer(const std::filesystem::path& data_dir, std::string_view tree_id);

// One person with its variants (ascending) and facts (by kind, then date text), read through the
// caller's connection, so it sees that connection's own writes. An id that names no person fails
// with "Query returned no rows".
Result<Person> read_person_detail(Connection& conn, std::string_view person_id);

// The stored name of a person through the caller's connection, or none when no person has the id.
Result<std::optional<std::string>> read_person_name(Connection& conn, std::string_view person_id);

// read_person_detail on a connection of its own.
Result<Person> read_person_in_tree(const std::filesystem::path& data_dir, std::string_view tree_id,
                                   std::string_view person_id);

// Creates the person (when the input's id names no stored person) or updates it: trimmed name,
// variants replaced, facts brought in line with the input, a preferred birth fact that is gone
// cleared, "Added person" or "Updated person" logged. The name ("Enter a person's name") and the
// living status ("Invalid living status") are checked before the tree is opened. A fact sent
// with an id that is not one of this person's facts fails the whole save with "Fact does not
// belong to this person". Answers the saved person as read back after the commit.
Result<Person> save_person_record(const std::filesystem::path& data_dir, std::string_view tree_id,
                                  const PersonInput& input);

namespace detail {
// The writes of a save after its checks, inside the caller's transaction (change entry included):
// lets a bulk writer put many people in one transaction. Answers the person's id.
Result<std::string> write_person(Connection& conn, const PersonInput& input, std::string_view trimmed_name);
}  // namespace detail

// Deletes one fact inside the caller's transaction (its place decision goes by the cascade).
Status delete_fact_by_id(Connection& conn, std::string_view fact_id);

// For each id in order: the stored name and the numbers of relationships (a link to itself
// counts once), facts and attachments. The first id whose name cannot be read fails with
// "A selected person was not found". No ids give an empty list.
Result<std::vector<PersonDeletionPreview>> preview_people_deletion_counts(const std::filesystem::path& data_dir,
                                                                          std::string_view tree_id,
                                                                          const std::vector<std::string>& person_ids);

// Deletes the people with everything the schema's cascades take with them (not their files in
// the media folder) and logs "Deleted N cleanup record(s)" of kind "cleanup", one person subject
// per id. Runs the preview first, so a selection it refuses is never touched; no ids fail with
// "Select at least one person to delete".
Status delete_people_records(const std::filesystem::path& data_dir, std::string_view tree_id,
                             const std::vector<std::string>& person_ids);

}  // namespace brevanty::db
