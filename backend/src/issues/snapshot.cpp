#include "issues/snapshot.h"

#include <algorithm>
#include <cstring>

namespace brevanty::issues {

std::string_view TextStore::keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > block_size / 4) {
        // A long text (notes) gets a block of its own; the next short one starts a new block.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
        std::memcpy(blocks_.back().get(), text.data(), text.size());
        used_ = block_size;
        return {blocks_.back().get(), text.size()};
    }
    if (used_ + text.size() > block_size) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_size));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

void SnapshotBuilder::reserve(std::size_t people, std::size_t links) {
    tree_.people.reserve(people);
    tree_.relationships.reserve(links);
}

void SnapshotBuilder::sort_people_by_name() {
    std::stable_sort(tree_.people.begin(), tree_.people.end(),
                     [](const PersonView& a, const PersonView& b) { return a.name < b.name; });
}

namespace {

// Start of each person's range from the counts; the fill cursors begin at the starts.
uint32_t lay_out(const std::vector<uint32_t>& counts, std::vector<uint32_t>& start, std::vector<uint32_t>& fill) {
    start.assign(counts.size() + 1, 0);
    for (std::size_t i = 0; i < counts.size(); ++i) start[i + 1] = start[i] + counts[i];
    fill.assign(start.begin(), start.end() - 1);
    return start.back();
}

}  // namespace

void SnapshotBuilder::size_lists(const std::vector<uint32_t>& variant_counts, const std::vector<uint32_t>& fact_counts) {
    tree_.variants_.resize(lay_out(variant_counts, variant_start_, variant_fill_));
    tree_.facts_.resize(lay_out(fact_counts, fact_start_, fact_fill_));
}

void SnapshotBuilder::add_variant(std::size_t person, std::string_view value) {
    if (variant_fill_[person] < variant_start_[person + 1]) tree_.variants_[variant_fill_[person]++] = value;
}

void SnapshotBuilder::add_fact(std::size_t person, FactView fact) {
    if (fact_fill_[person] < fact_start_[person + 1]) tree_.facts_[fact_fill_[person]++] = fact;
}

TreeSnapshot SnapshotBuilder::finish() && {
    const auto by_kind_then_date = [](const FactView& a, const FactView& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.date_text < b.date_text;
    };
    for (std::size_t i = 0; i < tree_.people.size(); ++i) {
        auto& person = tree_.people[i];
        auto* variants = tree_.variants_.data() + variant_start_[i];
        auto* facts = tree_.facts_.data() + fact_start_[i];
        // A list filled short (rows added between the count and the scan) keeps what it got.
        std::stable_sort(variants, tree_.variants_.data() + variant_fill_[i]);
        std::stable_sort(facts, tree_.facts_.data() + fact_fill_[i], by_kind_then_date);
        person.variants = {variants, tree_.variants_.data() + variant_fill_[i]};
        person.facts = {facts, tree_.facts_.data() + fact_fill_[i]};
    }
    return std::move(tree_);
}

TreeSnapshot TreeSnapshot::from_records(int64_t revision, const std::vector<Person>& people,
                                        const std::vector<Relationship>& relationships) {
    SnapshotBuilder builder(revision);
    builder.reserve(people.size(), relationships.size());
    std::vector<uint32_t> variant_counts, fact_counts;
    for (const auto& p : people) {
        builder.add_person({builder.keep(p.id), builder.keep(p.name), builder.keep(p.notes), builder.keep(p.sex),
                            p.version, {}, {}});
        variant_counts.push_back(static_cast<uint32_t>(p.variants.size()));
        fact_counts.push_back(static_cast<uint32_t>(p.facts.size()));
    }
    builder.size_lists(variant_counts, fact_counts);
    for (std::size_t i = 0; i < people.size(); ++i) {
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
