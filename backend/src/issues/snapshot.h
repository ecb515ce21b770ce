// The tree as one detection run reads it: compact views of people, facts and relationships over
// one block of text, holding only what the checks look at. A large tree loads into a few flat
// arrays instead of millions of small strings.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "db/records.h"

namespace brevanty::issues {

struct FactView {
    std::string_view id;
    std::string_view kind;
    std::string_view date_text;
    std::string_view place;
    bool cited = false;  // the fact names a source
};

struct PersonView {
    std::string_view id;
    std::string_view name;
    std::string_view notes;
    std::string_view sex;
    int64_t version = 1;
    std::span<const std::string_view> variants;  // ordered by value
    std::span<const FactView> facts;             // ordered by kind, then date text
};

struct LinkView {
    std::string_view id;
    std::string_view from_id;
    std::string_view to_id;
    std::string_view kind;
};

// Owns the text every view of a snapshot points into. Blocks never move, so views stay valid
// when the owner moves.
class TextStore {
public:
    TextStore() = default;
    // Blocks of many megabytes are backed by huge pages where the system allows.
    explicit TextStore(std::size_t block_size) : block_size_(block_size), used_(block_size) {}
    std::string_view keep(std::string_view text);

private:
    std::size_t block_size_ = 1 << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = block_size_;  // in the last block
};

// People in people order (name bytes; equal names in storage order), relationships in insertion
// order, the revision read at the start of the run. Movable, not copyable.
class TreeSnapshot {
public:
    TreeSnapshot() = default;
    TreeSnapshot(TreeSnapshot&&) = default;
    TreeSnapshot& operator=(TreeSnapshot&&) = default;
    TreeSnapshot(const TreeSnapshot&) = delete;
    TreeSnapshot& operator=(const TreeSnapshot&) = delete;

    // A snapshot of records held in memory: the people in the order given, each person's
    // variants and facts put in their stored order.
    static TreeSnapshot from_records(int64_t revision, const std::vector<Person>& people,
                                     const std::vector<Relationship>& relationships);

    int64_t revision = 0;
    std::vector<PersonView> people;
    std::vector<LinkView> relationships;

private:
    friend class SnapshotBuilder;
    TextStore text_;
    std::vector<FactView> facts_;
    std::vector<std::string_view> variants_;
};

// Fills a snapshot: people first (put in name order before any variant or fact names them by
// position), then variants and facts in any order, and the relationships.
class SnapshotBuilder {
public:
    explicit SnapshotBuilder(int64_t revision) { tree_.revision = revision; }

    std::string_view keep(std::string_view text) { return tree_.text_.keep(text); }
    void add_person(PersonView person) { tree_.people.push_back(person); }
    void add_link(LinkView link) { tree_.relationships.push_back(link); }
    // Room for the rows to come; asked before any text is kept.
    void reserve(std::size_t people, std::size_t variants, std::size_t facts, std::size_t links);
    // Puts the people in name order (bytes), equal names keeping the order they were added;
    // answers, for each new position, the position the person had before.
    std::vector<std::size_t> sort_people_by_name();
    const std::vector<PersonView>& people() const { return tree_.people; }
    const std::vector<LinkView>& links() const { return tree_.relationships; }

    void add_variant(uint32_t person, std::string_view value) {
        variants_.push_back(value);
        variant_people_.push_back(person);
    }
    void add_fact(uint32_t person, FactView fact) {
        facts_.push_back(fact);
        fact_people_.push_back(person);
    }

    // Groups the variants and facts by person, each group in stored order (variants by value,
    // facts by kind, then date text; ties as added), and hands the snapshot over.
    TreeSnapshot finish() &&;

private:
    TreeSnapshot tree_;
    // Variants and facts as added, and the position of the person of each.
    std::vector<std::string_view> variants_;
    std::vector<uint32_t> variant_people_;
    std::vector<FactView> facts_;
    std::vector<uint32_t> fact_people_;
};

}  // namespace brevanty::issues
