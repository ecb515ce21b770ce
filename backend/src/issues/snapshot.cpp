#include "issues/snapshot.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>

#include "db/rows.h"
#include "issues/parallel.h"

namespace brevanty::issues {

namespace {

constexpr std::size_t large_tree_rows = 50'000;
constexpr std::size_t large_text_block = std::size_t{16} << 20;

}  // namespace

std::string_view TextStore::keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > block_size_ / 4) {
        // A long text (notes) gets a block of its own; the next short one starts a new block.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
        std::memcpy(blocks_.back().get(), text.data(), text.size());
        used_ = block_size_;
        return {blocks_.back().get(), text.size()};
    }
    if (used_ + text.size() > block_size_) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size_));
        detail::advise_huge_pages(blocks_.back().get(), block_size_);
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

void SnapshotBuilder::reserve(std::size_t people, std::size_t variants, std::size_t facts, std::size_t links) {
    detail::reserve_advised(tree_.people, people);
    detail::reserve_advised(variants_, variants);
    detail::reserve_advised(facts_, facts);
    detail::reserve_advised(tree_.relationships, links);
    // The texts of a large tree take tens of megabytes: blocks big enough for huge pages.
    if (people + facts + links >= large_tree_rows) tree_.text_ = TextStore(large_text_block);
}

std::vector<std::size_t> SnapshotBuilder::sort_people_by_name() {
    std::vector<PersonView>& people = tree_.people;
    auto order = db::detail::name_order(people.size(), [&](std::size_t i) { return people[i].name; });
    std::vector<PersonView> sorted;
    detail::reserve_advised(sorted, people.size());
    for (std::size_t i : order) sorted.push_back(people[i]);
    people = std::move(sorted);
    return order;
}

namespace {

// Lays the (person, item) pairs out as one run per person, in the order they were added
// (a counting sort); answers the start of each person's run.
template <typename T>
std::vector<uint32_t> group_by_person(const std::vector<std::pair<uint32_t, T>>& pairs, std::size_t people,
                                      std::vector<T>& out) {
    std::vector<uint32_t> start(people + 1, 0);
    for (const auto& pair : pairs) ++start[pair.first + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    detail::reserve_advised(out, pairs.size());
    out.resize(pairs.size());
    for (const auto& [person, item] : pairs) out[fill[person]++] = item;
    return start;
}

// A stable sort of the few items of one person. std::stable_sort asks for a buffer on every
// call, which for a large tree is hundreds of thousands of allocations for runs of a few items.
template <typename T, typename Less>
void stable_sort_small(std::span<T> items, Less less) {
    constexpr std::size_t small = 16;
    if (items.size() > small) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    for (auto it = items.begin(); it != items.end(); ++it)
        std::rotate(std::upper_bound(items.begin(), it, *it, less), it, it + 1);
}

}  // namespace

TreeSnapshot SnapshotBuilder::finish() && {
    const std::size_t people = tree_.people.size();
    const auto variant_start = group_by_person(variants_, people, tree_.variants_);
    const auto fact_start = group_by_person(facts_, people, tree_.facts_);
    variants_ = {};
    facts_ = {};
    const auto by_kind_then_date = [](const FactView& a, const FactView& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.date_text < b.date_text;
    };
    for (std::size_t i = 0; i < people; ++i) {
        auto& person = tree_.people[i];
        const std::span<std::string_view> variants(tree_.variants_.data() + variant_start[i],
                                                   tree_.variants_.data() + variant_start[i + 1]);
        const std::span<FactView> facts(tree_.facts_.data() + fact_start[i], tree_.facts_.data() + fact_start[i + 1]);
        stable_sort_small(variants, std::less<>());
        stable_sort_small(facts, by_kind_then_date);
        person.variants = variants;
        person.facts = facts;
    }
    return std::move(tree_);
}

TreeSnapshot TreeSnapshot::from_records(int64_t revision, const std::vector<Person>& people,
                                        const std::vector<Relationship>& relationships) {
    SnapshotBuilder builder(revision);
    std::size_t variants = 0, facts = 0;
    for (const auto& p : people) {
        variants += p.variants.size();
        facts += p.facts.size();
    }
    builder.reserve(people.size(), variants, facts, relationships.size());
    for (const auto& p : people)
        builder.add_person(
            {builder.keep(p.id), builder.keep(p.name), builder.keep(p.notes), builder.keep(p.sex), p.version, {}, {}});
    for (uint32_t i = 0; i < people.size(); ++i) {
        for (const auto& v : people[i].variants) builder.add_variant(i, builder.keep(v));
        for (const auto& f : people[i].facts)
            builder.add_fact(i, {builder.keep(f.id), builder.keep(f.kind), builder.keep(f.date_text),
                                 builder.keep(f.place), f.source_id.has_value()});
    }
    for (const auto& r : relationships)
        builder.add_link({builder.keep(r.id), builder.keep(r.from_id), builder.keep(r.to_id), builder.keep(r.kind)});
    return std::move(builder).finish();
}

}  // namespace brevanty::issues
