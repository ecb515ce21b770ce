// Data-quality review: the findings of one tree, computed afresh on every request and never
// stored, each with a stable key and a fingerprint of the data it rests on. Only the user's
// decisions about findings are stored, and they count while their fingerprint is current.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json.h"
#include "core/levels.h"
#include "core/result.h"
#include "db/sqlite.h"
#include "issues/id_index.h"
#include "issues/snapshot.h"

namespace brevanty::issues {

// The person to keep and the person to merge into it, proposed for a strong duplicate pair.
struct MergeCandidate {
    std::string survivor_id;
    std::string duplicate_id;
    bool operator==(const MergeCandidate&) const = default;
};

// How much of a finding's fix the program can make: all of it, with the user's choices, or none.
inline constexpr std::array<std::string_view, 3> fix_efforts{"quick", "assisted", "manual"};
inline constexpr json::Words fix_effort_words{"", fix_efforts};

// One finding as the front end receives it.
struct Issue {
    std::string key;
    std::string kind;
    std::string category;
    std::string severity;
    std::string fix_effort;
    std::string title;
    std::string explanation;
    std::vector<std::string> evidence;
    std::string confidence;
    std::vector<std::string> person_ids;
    std::optional<std::string> proposed_fact_id;
    std::optional<MergeCandidate> merge_candidate;
    int64_t revision = 0;
    std::string fingerprint;
    bool dismissed = false;
    bool reviewed = false;
    bool operator==(const Issue&) const = default;
};

// What a check states of a finding; the rest of the finding follows from it.
struct IssueFields {
    std::string key;
    std::string kind;
    std::string title;
    std::string explanation;
    std::vector<std::string> evidence;
    std::string confidence;
    std::vector<std::string> person_ids;
    std::optional<std::string> proposed_fact_id;
    int64_t revision = 0;
    std::string fingerprint;
};

// Category, severity and fix effort follow from the kind (and, for "connection", the title);
// no merge candidate, not dismissed, not reviewed.
Issue new_issue(IssueFields fields);

// List order: open before dismissed, then severity (high, medium, other), then title bytes.
bool compare_issues_for_list(const Issue& a, const Issue& b);

// What the list order reads of a finding; the title is a view of the finding's.
struct ListPlace {
    bool dismissed = false;
    int severity_rank = 0;
    std::string_view title;
};
ListPlace list_place(const Issue& issue);
std::strong_ordering compare_list_places(const ListPlace& a, const ListPlace& b);

// A stable sort by that order, so equal issues keep their detection order.
void sort_issues_for_list(std::vector<Issue>& issues);

// The list as one compact JSON array in the record's member order.
std::string issue_json_array(const std::vector<Issue>& issues);

// The comparison key of names and places: full Unicode lower case, then only the alphabetic and
// numeric characters. "St. Mary's, Dublin" gives "stmarysdublin".
std::string normalize_match_key(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Detection over a loaded tree

// Reads the whole tree on an open tree connection: the revision, every person (in name order)
// with variants and facts, every relationship.
Result<TreeSnapshot> load_tree_snapshot(db::Connection& conn);

// Every finding of the tree in detection order (per person: chronology then birthplace; the
// duplicate pairs; per parent link: age then cycle; unlinked people), review flags not yet set.
std::vector<Issue> find_issues(const TreeSnapshot& tree);

// Loaded people by id.
class PersonIndex {
public:
    explicit PersonIndex(const std::vector<PersonView>& people);
    const PersonView* find(std::string_view person_id) const;

private:
    IdIndex ids_;
    std::vector<const PersonView*> people_;  // by id number
};

// The relatives of every person of a set of relationships, built once so that questions about
// a pair cost no pass over all relationships. Every id at an end of some relationship is a node,
// numbered once; the relatives of each node are kept in flat arrays. Holds views into the
// relationships it was built from, which must outlive it.
class Kinship {
public:
    using Node = uint32_t;
    using Nodes = std::vector<Node>;

    explicit Kinship(const std::vector<LinkView>& relationships);

    // The related ids of one role: "parent", "child", "partner" or "sibling"; any other role
    // gives none. Sorted, each id once.
    std::vector<std::string_view> related_people(std::string_view person_id, std::string_view role) const;

    // Whether some relationship of any kind runs from one of the two to the other.
    bool are_directly_linked(std::string_view a, std::string_view b) const;
    // The same, with the first person's node already known.
    bool are_directly_linked(Node a_node, std::string_view a, std::string_view b) const;

    // Positions of the relationships with the person at either end, ascending, each once.
    std::span<const uint32_t> links_of(std::string_view person_id) const;

    const std::vector<LinkView>& relationships() const { return relationships_; }

    // The same questions by node.
    std::optional<Node> node_of(std::string_view person_id) const { return ids_.find(person_id); }
    std::string_view id_of(Node node) const { return ids_.id(node); }
    std::size_t node_count() const { return ids_.size(); }
    std::span<const Node> parents(Node node) const { return parents_.of(node); }
    std::span<const Node> children(Node node) const { return children_.of(node); }
    std::span<const Node> partners(Node node) const { return partners_.of(node); }
    std::span<const uint32_t> links(Node node) const { return links_.of(node); }
    Nodes siblings(Node node) const;
    // The two ends of the relationship at a position.
    Node from_node(std::size_t position) const { return from_nodes_[position]; }
    Node to_node(std::size_t position) const { return to_nodes_[position]; }

private:
    // One list per node: the values of node n are values[offsets[n] .. offsets[n + 1]).
    struct Lists {
        std::vector<uint32_t> offsets;
        std::vector<uint32_t> values;
        std::span<const uint32_t> of(Node node) const {
            return {values.data() + offsets[node], values.data() + offsets[node + 1]};
        }
    };
    // Lays the (node, value) pairs out as one sorted list per node, without repeats.
    Lists make_lists(const std::vector<std::pair<Node, uint32_t>>& pairs) const;

    const std::vector<LinkView>& relationships_;
    IdIndex ids_;
    std::vector<Node> from_nodes_;  // by relationship position
    std::vector<Node> to_nodes_;
    Lists parents_;
    Lists children_;
    Lists partners_;
    Lists links_;  // relationship positions
};

// The labels of a set of people ("Ann Lee (b. 1850; d. 1900)", "Unknown person" for an id that
// is no loaded person), sorted by bytes and joined with "; ".
std::string joined_person_labels(const std::vector<std::string_view>& person_ids, const PersonIndex& people);

// The stricter re-check a strong duplicate pair must pass to carry a merge candidate.
bool is_merge_eligible(const PersonView& a, const PersonView& b, const Kinship& kinship);

// The id of the person to keep: the one with more variants, facts and notes; a tie keeps a.
std::string_view choose_merge_survivor(const PersonView& a, const PersonView& b);

// ---------------------------------------------------------------------------------------------
// Stored review state and the driver

// The readers of the user's stored decisions on one open tree connection. A decision counts when
// its stored fingerprint equals the current one byte for byte. For a whole list each table is
// read once, on first use, so a run with many findings asks the database three times rather than
// per finding; for a few findings each question reads the one row it needs.
class StoredReviewState {
public:
    enum class Reads { whole_tables, by_key };
    explicit StoredReviewState(db::Connection& conn, Reads reads = Reads::whole_tables) : conn_(conn), reads_(reads) {}

    Result<bool> dismissed_fingerprint_matches(std::string_view issue_key, std::string_view fingerprint);
    Result<bool> reviewed_fingerprint_matches(std::string_view issue_key, std::string_view fingerprint);
    Result<bool> birthplace_resolution_fingerprint_matches(std::string_view person_id, std::string_view fingerprint);

    // Reads the three whole tables now and answers every later question from them: the questions
    // then only read what is held, so several threads may ask them at once.
    Status read_all();

private:
    // Stored fingerprint by issue key (or, for birthplace classifications, by person id).
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Fingerprints = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    // The table's query names its key and fingerprint columns; by key it adds "WHERE <key>=?1".
    static Status read_table(db::Connection& conn, std::optional<Fingerprints>& table, std::string_view table_sql);
    Result<bool> stored_fingerprint_matches(std::optional<Fingerprints>& table, std::string_view table_sql,
                                            std::string_view key_column, std::string_view key,
                                            std::string_view fingerprint);

    db::Connection& conn_;
    Reads reads_;
    std::optional<Fingerprints> dismissed_;
    std::optional<Fingerprints> reviewed_;
    std::optional<Fingerprints> birthplace_;
};

// Sets the issue's dismissed and reviewed flags from the stored state; a failed read answers the
// database's message.
Status attach_review_state(StoredReviewState& state, Issue& issue);

// The same, then appends the issue; a failed read discards it.
Status push_issue_with_review_state(std::vector<Issue>& list, StoredReviewState& state, Issue issue);

// The sorted findings of one tree with their review state: opens the tree and reads it in one
// read transaction.
Result<std::vector<Issue>> detect_issues(const std::filesystem::path& data_dir, std::string_view tree_id);

// The answer of the issue list: the findings of detect_issues written as issue_json_array writes
// them, byte for byte, without holding every finding as a record at once. The duplicate pairs of
// a large tree are judged on the machine's cores.
Result<std::string> write_issue_list(const std::filesystem::path& data_dir, std::string_view tree_id);

// The same on a connection the caller holds, inside the caller's transaction, so that a review
// action checks the finding it acts on in the very transaction that writes.
Result<std::vector<Issue>> detect_issues(db::Connection& conn);

// The findings of detect_issues(conn) whose key equals `key` byte for byte, in list order, each
// as the full detection gives it; only the part of the tree the key names is read.
Result<std::vector<Issue>> detect_issues_with_key(db::Connection& conn, std::string_view key);

}  // namespace brevanty::issues

namespace brevanty::json {

template <>
struct Record<issues::MergeCandidate> {
    static constexpr std::string_view name = "MergeCandidate";
    static constexpr auto fields = std::tuple{
        field("survivorId", &issues::MergeCandidate::survivor_id),
        field("duplicateId", &issues::MergeCandidate::duplicate_id),
    };
};

template <>
struct Record<issues::Issue> {
    static constexpr std::string_view name = "Issue";
    static constexpr auto fields = std::tuple{
        field("key", &issues::Issue::key),
        field("kind", &issues::Issue::kind),
        field("category", &issues::Issue::category),
        field("severity", &issues::Issue::severity, level_words),
        field("fixEffort", &issues::Issue::fix_effort, issues::fix_effort_words),
        field("title", &issues::Issue::title),
        field("explanation", &issues::Issue::explanation),
        field("evidence", &issues::Issue::evidence),
        field("confidence", &issues::Issue::confidence, level_words),
        field("personIds", &issues::Issue::person_ids),
        field("proposedFactId", &issues::Issue::proposed_fact_id),
        field("mergeCandidate", &issues::Issue::merge_candidate),
        field("revision", &issues::Issue::revision),
        field("fingerprint", &issues::Issue::fingerprint),
        field("dismissed", &issues::Issue::dismissed),
        field("reviewed", &issues::Issue::reviewed),
    };
};

}  // namespace brevanty::json
