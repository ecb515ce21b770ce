#include "issues/snapshot.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>

#include "core/files.h"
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
        files::advise_huge_pages(blocks_.back().get(), block_size_, advised_room);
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
    detail::reserve_advised(variant_people_, variants);
    detail::reserve_advised(facts_, facts);
    detail::reserve_advised(fact_people_, facts);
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

// Where one person's items are in the snapshot's list.
struct Run {
    uint32_t begin = 0;
    uint32_t end = 0;
};

// Each person's items as one run of the list `out`. Items added in runs of one person each (as a
// tree imported in one go stores its rows) stay where they are; otherwise they are laid out anew
// by person, in the order they were added (a counting sort).
template <typename T>
std::vector<Run> runs_by_person(std::vector<T>& items, const std::vector<uint32_t>& owners, std::size_t people,
                                std::vector<T>& out) {
    std::vector<Run> runs(people);
    bool together = true;
    for (std::size_t i = 0; i < owners.size() && together;) {
        std::size_t end = i + 1;
        while (end < owners.size() && owners[end] == owners[i]) ++end;
        Run& run = runs[owners[i]];
        together = run.begin == run.end;  // the person's first run
        run = {static_cast<uint32_t>(i), static_cast<uint32_t>(end)};
        i = end;
    }
    if (together) {
        out = std::move(items);
        return runs;
    }
    std::vector<uint32_t> start(people + 1, 0);
    for (uint32_t owner : owners) ++start[owner + 1];
    for (std::size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    detail::reserve_advised(out, items.size());
    out.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) out[fill[owners[i]]++] = items[i];
    for (std::size_t p = 0; p < people; ++p) runs[p] = {start[p], start[p + 1]};
    return runs;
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
    const auto variant_runs = runs_by_person(variants_, variant_people_, people, tree_.variants_);
    const auto fact_runs = runs_by_person(facts_, fact_people_, people, tree_.facts_);
    variants_ = {};
    variant_people_ = {};
    facts_ = {};
    fact_people_ = {};
    const auto by_kind_then_date = [](const FactView& a, const FactView& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.date_text < b.date_text;
    };
    for (std::size_t i = 0; i < people; ++i) {
        auto& person = tree_.people[i];
        const std::span<std::string_view> variants(tree_.variants_.data() + variant_runs[i].begin,
                                                   tree_.variants_.data() + variant_runs[i].end);
        const std::span<FactView> facts(tree_.facts_.data() + fact_runs[i].begin,
                                        tree_.facts_.data() + fact_runs[i].end);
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
