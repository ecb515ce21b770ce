// Relationships: directed links between two people of a tree, of six kinds. For the four parent
// kinds `from_id` is the parent and `to_id` the child; for spouse and partner either comes first.
//
// The writers check their arguments before they open the tree, run in one deferred transaction
// and log one change with the two people as subjects (no undo data). The same two people may be
// linked any number of times; a person is never linked to themself here.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "db/records.h"
#include "db/sqlite.h"

namespace brevanty::db {

// The stored kind words, compared byte for byte (no trimming, case counts).
namespace relationship_kind {
inline constexpr std::string_view spouse = "spouse";
inline constexpr std::string_view partner = "partner";
inline constexpr std::string_view biological_parent = "biological_parent";
inline constexpr std::string_view adoptive_parent = "adoptive_parent";
inline constexpr std::string_view step_parent = "step_parent";
inline constexpr std::string_view unknown_parent = "unknown_parent";
inline constexpr std::array<std::string_view, 6> all{spouse,          partner,     biological_parent,
                                                     adoptive_parent, step_parent, unknown_parent};
}  // namespace relationship_kind

// The messages of the relationship writers. Adding says "themself", changing "themselves".
inline constexpr std::string_view self_relationship_add_message = "A person cannot be related to themself";
inline constexpr std::string_view self_relationship_update_message = "A person cannot be related to themselves";
inline constexpr std::string_view invalid_relationship_type_message = "Invalid relationship type";
inline constexpr std::string_view first_person_not_found_message = "First person not found in this tree";
inline constexpr std::string_view second_person_not_found_message = "Second person not found in this tree";
inline constexpr std::string_view relationship_not_found_message = "Relationship not found";

// The provenance of links the user adds.
inline constexpr std::string_view user_provenance = "user";

bool is_relationship_kind(std::string_view kind);

// The label used in change summaries: "biological parent", "parent (type unknown)", ... and
// "relationship" for any text that is not one of the six kinds.
std::string_view relationship_kind_label(std::string_view kind);

// Adds a link with provenance "user" and logs "Added {label} relationship". Refuses a self link
// and an unknown kind before the tree is opened; then "First person not found in this tree",
// "Second person not found in this tree"; a source id that names no source fails on its foreign key.
Result<Relationship> insert_relationship(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         std::string_view from_id, std::string_view to_id, std::string_view kind,
                                         std::optional<std::string_view> source_id);

namespace detail {
// The writes of an add after its checks, inside the caller's transaction (change entry included):
// lets a bulk writer put many links in one transaction.
Result<Relationship> write_new_relationship(Connection& conn, std::string_view from_id, std::string_view to_id,
                                            std::string_view kind, std::optional<std::string_view> source_id);
}  // namespace detail

// Rewrites a link's people, kind and source (none clears it), keeps its provenance and its place in
// the listing, raises its version and logs "Updated relationship", also when nothing changed.
// People and source are guarded only by their foreign keys.
Result<Relationship> update_relationship_record(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                std::string_view relationship_id, std::string_view from_id,
                                                std::string_view to_id, std::string_view kind,
                                                std::optional<std::string_view> source_id);

// Removes a link and logs "Removed {label} relationship" ("Relationship not found" when there is none).
Status delete_relationship_record(const std::filesystem::path& data_dir, std::string_view tree_id,
                                  std::string_view relationship_id);

// Every link of the tree in insertion order, read through the caller's connection.
Result<std::vector<Relationship>> list_tree_relationships(Connection& conn);

}  // namespace brevanty::db
