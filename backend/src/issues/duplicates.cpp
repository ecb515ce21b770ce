// Likely duplicate people. Candidates are the pairs of people sharing a normalised name or
// variant; everything a pair is judged on (name keys, birth year, death reading, places,
// relatives) is worked out once per person, so a large group of equal names costs one cheap
// comparison per pair instead of passes over the whole tree.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "core/text.h"
#include "issues/checks.h"
#include "issues/dates.h"

namespace brevanty::issues {

namespace {

// The name the import gives people who have none; for duplicates it is no name at all, or every
// nameless person of a large import would pair with every other.
constexpr std::string_view unnamed_person = "Unknown person";

constexpr std::array<std::string_view, 4> roles = {"parent", "child", "partner", "sibling"};
constexpr std::array<std::string_view, 4> role_labels = {"parents", "children", "spouses or partners", "siblings"};
constexpr std::size_t parent_role = 0;

// In a group of more people than this sharing one name, a pair is listed only when its evidence
// makes it a strong or possible duplicate: every other pair of such a group says no more than
// the shared name, and their number grows with the square of the group. That holds for every pair
// of the group, also one whose two people share a smaller group besides (a spelling variant of
// the name that only some of them carry): sharing another spelling of a common name tells no more
// about who they are than the name itself.
constexpr std::size_t large_name_group = 50;

// Birth years further apart than this rule a pair out; known years within it are close.
constexpr int32_t close_year_gap = 2;
// A merge asks more: birth years, and the earliest years of the deaths, at most this apart.
constexpr int32_t merge_year_gap = 1;

bool within_years(int32_t a, int32_t b, int32_t gap) {
    return std::abs(a - b) <= gap;
}

// What the evidence makes of a pair; `class_of` gives its title, confidence and explanation.
enum class Verdict { conflicting, strong, possible, insufficient };

struct DuplicateClass {
    std::string_view title;
    std::string_view confidence;
    std::string_view explanation;
};

constexpr DuplicateClass conflicting_class{
    "Conflicting evidence / unlikely duplicate", "low",
    "Family or biographical evidence conflicts with the name match. Different parents can reflect adoption, "
    "step-parenting, or an error, but this record pair is not eligible for a merge suggestion."};
constexpr DuplicateClass strong_class{
    "Strong duplicate candidate", "high",
    "Several deterministic identifiers align, including a family connection. This is an evidence classification, not "
    "a calibrated probability; confirm original sources before merging."};
constexpr DuplicateClass possible_class{
    "Possible duplicate requiring review", "medium",
    "Names and birth years align, but the available family, place, and source evidence is not sufficient to "
    "establish identity."};
constexpr DuplicateClass insufficient_class{
    "Insufficient evidence", "low",
    "The names align, but dates or family evidence are incomplete. Do not infer identity from the name alone."};

const DuplicateClass& class_of(Verdict verdict) {
    switch (verdict) {
        case Verdict::conflicting: return conflicting_class;
        case Verdict::strong: return strong_class;
        case Verdict::possible: return possible_class;
        case Verdict::insufficient: return insufficient_class;
    }
    return insufficient_class;
}

// Evidence lines of a pair. A line begins with how it bears on identity.
constexpr std::string_view supporting_status = "Supporting";
constexpr std::string_view contradiction_status = "Contradiction";
constexpr std::string_view unknown_status = "Unknown";
constexpr std::string_view matching_name_evidence = "Supporting: matching recorded name \u2014 {} / {}";
constexpr std::string_view close_birth_years_evidence = "Supporting: close birth years \u2014 {} / {}";
constexpr std::string_view unknown_birth_years_evidence =
    "Unknown: one or both birth dates are absent or too imprecise to compare.";
// "{status}: {role label} \u2014 {A's relatives} / {B's relatives}"
constexpr std::string_view relatives_evidence = "{}: {} \u2014 {} / {}";
constexpr std::string_view sex_differs_evidence = "Contradiction: recorded sex differs \u2014 {} / {}";
constexpr std::string_view death_ranges_evidence = "Contradiction: recorded death date ranges do not overlap.";
constexpr std::string_view places_differ_evidence =
    "Contradiction: recorded birth or death places differ; historical jurisdictions and migrations still need "
    "review.";
constexpr std::string_view directly_linked_evidence =
    "Contradiction: the records are directly linked in this tree, so they should not be merged as duplicates.";
constexpr std::string_view provenance_evidence =
    "Provenance: cited facts \u2014 {} / {}; imported or user-entered evidence still requires source review.";

// What the class and the evidence of a pair are read from.
struct PairFlags {
    std::optional<int32_t> year_a;
    std::optional<int32_t> year_b;
    bool both_years_known = false;  // and so close: the gates keep them within `close_year_gap`
    bool differ_parents = false;
    bool differ_sex = false;
    bool deaths_conflict = false;
    bool differ_places = false;
    bool linked = false;
    bool share_relative = false;  // read only when both birth years are known
};

bool has_unnamed_name(std::string_view name) {
    return name.empty() || name == unnamed_person;
}

// Normalised name and variants; variants that normalise to nothing are kept, as they still match
// an empty name.
struct NameKeys {
    std::string_view name;
    std::span<const std::string_view> variants;
};

// The name keys of many people, their texts in one store.
class NameKeyTable {
public:
    explicit NameKeyTable(std::span<const PersonView> people) {
        std::size_t variant_count = 0;
        for (const auto& person : people) variant_count += person.variants.size();
        names_.reserve(people.size());
        variants_.reserve(variant_count);
        std::vector<std::size_t> starts;
        starts.reserve(people.size() + 1);
        for (const auto& person : people) {
            names_.push_back(has_unnamed_name(person.name) ? std::string_view() : key(person.name));
            starts.push_back(variants_.size());
            for (auto variant : person.variants) variants_.push_back(key(variant));
        }
        starts.push_back(variants_.size());
        keys_.reserve(people.size());
        for (std::size_t i = 0; i < people.size(); ++i)
            keys_.push_back({names_[i], std::span(variants_).subspan(starts[i], starts[i + 1] - starts[i])});
    }
    const NameKeys& operator[](std::size_t position) const { return keys_[position]; }

private:
    std::string_view key(std::string_view text) {
        buffer_.clear();
        detail::append_match_key(text, buffer_);
        return text_.keep(buffer_);
    }
    TextStore text_;
    std::string buffer_;
    std::vector<std::string_view> names_;
    std::vector<std::string_view> variants_;
    std::vector<NameKeys> keys_;
};

bool contains(std::span<const std::string_view> keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Equal names, or a variant of one equal to the other's name; sharing only a variant is no match.
bool names_match(const NameKeys& a, const NameKeys& b) {
    return a.name == b.name || contains(a.variants, b.name) || contains(b.variants, a.name);
}

// The non-empty keys of both, sorted, each once: what makes the two a candidate pair.
std::vector<std::string_view> shared_keys(const NameKeys& a, const NameKeys& b) {
    const auto keys_of = [](const NameKeys& names) {
        std::vector<std::string_view> keys(names.variants.begin(), names.variants.end());
        keys.push_back(names.name);
        std::erase(keys, std::string_view());
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    };
    const auto of_a = keys_of(a), of_b = keys_of(b);
    std::vector<std::string_view> shared;
    std::set_intersection(of_a.begin(), of_a.end(), of_b.begin(), of_b.end(), std::back_inserter(shared));
    return shared;
}

template <typename T>
void sort_unique(std::vector<T>& items) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

// Both inputs sorted.
template <typename List>
bool intersects(const List& a, const List& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j) ++i;
        else if (*j < *i) ++j;
        else return true;
    }
    return false;
}

template <typename List>
bool both_present_and_disjoint(const List& a, const List& b) {
    return !a.empty() && !b.empty() && !intersects(a, b);
}

const FactView* first_fact_of_kind(const PersonView& person, std::string_view kind) {
    for (const auto& fact : person.facts)
        if (fact.kind == kind) return &fact;
    return nullptr;
}

std::vector<std::string> place_keys_of_kind(const PersonView& person, std::string_view kind) {
    std::vector<std::string> keys;
    for (const auto& fact : person.facts) {
        if (fact.kind != kind) continue;
        if (auto key = normalize_match_key(fact.place); !key.empty()) keys.push_back(std::move(key));
    }
    sort_unique(keys);
    return keys;
}

// What a pair check reads of one person, worked out once.
struct Profile {
    const PersonView* person = nullptr;
    NameKeys names;
    std::optional<int32_t> birth_year;
    std::optional<YearBounds> death;  // reading of the first death fact
    std::vector<std::string> birth_places;
    std::vector<std::string> death_places;
    int cited_facts = 0;
    std::optional<Kinship::Node> node;  // none when the person has no link
    Kinship::Nodes siblings;
    std::array<std::span<const Kinship::Node>, 4> relatives;  // in the order of `roles`, sorted
};

Profile make_profile(const PersonView& person, NameKeys names, std::optional<Kinship::Node> node,
                     const Kinship& kinship) {
    Profile p;
    p.person = &person;
    p.names = std::move(names);
    p.birth_year = first_birth_year(person.facts);
    if (const FactView* death = first_fact_of_kind(person, "death")) p.death = read_year_bounds(death->date_text);
    p.birth_places = place_keys_of_kind(person, "birth");
    p.death_places = place_keys_of_kind(person, "death");
    p.cited_facts = static_cast<int>(
        std::count_if(person.facts.begin(), person.facts.end(), [](const FactView& f) { return f.cited; }));
    p.node = node;
    if (p.node) {
        // The sibling span points into the list's own buffer, which moving the profile keeps.
        p.siblings = kinship.siblings(*p.node);
        p.relatives = {kinship.parents(*p.node), kinship.children(*p.node), kinship.partners(*p.node), p.siblings};
    }
    return p;
}

bool sex_differs(const PersonView& a, const PersonView& b) {
    return !is_blank(a.sex) && !is_blank(b.sex) && !equals_ignoring_ascii_case(a.sex, b.sex);
}

bool parents_differ(const Profile& a, const Profile& b) {
    return both_present_and_disjoint(a.relatives[parent_role], b.relatives[parent_role]);
}

bool shares_relative(const Profile& a, const Profile& b) {
    for (std::size_t r = 0; r < roles.size(); ++r)
        if (intersects(a.relatives[r], b.relatives[r])) return true;
    return false;
}

bool death_ranges_conflict(const Profile& a, const Profile& b) {
    if (!a.death || !b.death) return false;
    const auto before = [](const std::optional<int32_t>& end, const std::optional<int32_t>& start) {
        return end && start && *end < *start;
    };
    return before(a.death->end, b.death->start) || before(b.death->end, a.death->start);
}

// Deaths whose earliest years are further apart than a merge allows.
bool death_starts_disagree(const Profile& a, const Profile& b) {
    if (!a.death || !b.death || !a.death->start || !b.death->start) return false;
    return !within_years(*a.death->start, *b.death->start, merge_year_gap);
}

bool places_differ(const Profile& a, const Profile& b) {
    return both_present_and_disjoint(a.birth_places, b.birth_places) ||
           both_present_and_disjoint(a.death_places, b.death_places);
}

bool directly_linked(const Profile& a, const Profile& b, const Kinship& kinship) {
    return a.node && kinship.are_directly_linked(*a.node, a.person->id, b.person->id);
}

bool merge_eligible(const Profile& a, const Profile& b, const Kinship& kinship) {
    return names_match(a.names, b.names) && a.birth_year && b.birth_year &&
           within_years(*a.birth_year, *b.birth_year, merge_year_gap) && !sex_differs(*a.person, *b.person) &&
           !death_starts_disagree(a, b) && shares_relative(a, b) && !parents_differ(a, b) &&
           !directly_linked(a, b, kinship);
}

int merge_score(const PersonView& person) {
    return static_cast<int>(person.variants.size() + person.facts.size()) + (is_blank(person.notes) ? 0 : 1);
}

std::string person_label(const PersonView& person) {
    const FactView* birth = first_fact_of_kind(person, "birth");
    const FactView* death = first_fact_of_kind(person, "death");
    const bool born = birth && !is_blank(birth->date_text);
    const bool died = death && !is_blank(death->date_text);
    if (born && died) return fmt::format("{} (b. {}; d. {})", person.name, birth->date_text, death->date_text);
    if (born) return fmt::format("{} (b. {})", person.name, birth->date_text);
    if (died) return fmt::format("{} (d. {})", person.name, death->date_text);
    return std::string(person.name);
}

// Sorted by bytes and joined with "; ".
std::string join_sorted(std::vector<std::string_view> labels) {
    std::sort(labels.begin(), labels.end());
    std::string joined;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) joined += "; ";
        joined += labels[i];
    }
    return joined;
}

// One run of the duplicate check: profiles and labels are made the first time a person needs them.
class DuplicateCheck {
public:
    explicit DuplicateCheck(const detail::DetectionRun& run)
        : run_(run),
          people_(run.tree.people),
          kinship_(run.kinship),
          revision_(run.tree.revision),
          birth_years_(run.birth_years),
          names_(people_),
          profiles_(people_.size()) {}

    // The candidates are judged in chunks of consecutive pairs; a chunk's findings keep their order.
    void run(const detail::Parallelism& how, const detail::FindingSink& take) {
        const std::vector<Candidate> candidates = candidate_pairs();
        if (how.threads > 1) prepare_for_threads(candidates, how);
        detail::for_each_chunk(candidates.size(), how,
                               [&](std::size_t thread, std::size_t chunk, std::size_t begin, std::size_t end) {
                                   uint32_t index = 0;
                                   for (std::size_t i = begin; i < end; ++i) {
                                       const Candidate& candidate = candidates[i];
                                       const std::size_t first = first_of(candidate.pair);
                                       const std::size_t second = second_of(candidate.pair);
                                       if (auto issue = judge_pair(first, second, candidate.only_large_groups))
                                           take(thread, {1, static_cast<uint32_t>(chunk), index++}, std::move(*issue));
                                   }
                               });
    }

    // One pair, positions in people order: none unless the two share a key, as candidates do.
    std::optional<Issue> run_pair(std::size_t first, std::size_t second, bool only_large_groups) {
        if (first >= second || shared_keys(names_[first], names_[second]).empty()) return std::nullopt;
        return judge_pair(first, second, only_large_groups);
    }

private:
    // A pair of positions (first << 32 | second), and whether it is a large group's (some key it
    // shares is one of a large group).
    struct Candidate {
        uint64_t pair;
        bool only_large_groups;
        auto operator<=>(const Candidate&) const = default;
    };

    // Pairs of positions sharing a key, each once, ordered by first then second position.
    // The groups are runs of equal keys in the sorted (key, position) list.
    std::vector<Candidate> candidate_pairs() const {
        assert(people_.size() <= UINT32_MAX);  // a position fits its half of a pair
        std::vector<std::pair<std::string_view, uint32_t>> keyed;
        keyed.reserve(people_.size());
        for (std::size_t i = 0; i < people_.size(); ++i) {
            const auto position = static_cast<uint32_t>(i);
            if (!names_[i].name.empty()) keyed.emplace_back(names_[i].name, position);
            for (const auto& variant : names_[i].variants)
                if (!variant.empty()) keyed.emplace_back(variant, position);
        }
        sort_unique(keyed);
        std::vector<std::string_view> large_keys;  // sorted, as the groups are
        for (std::size_t begin = 0, end = 0; begin < keyed.size(); begin = end) {
            while (end < keyed.size() && keyed[end].first == keyed[begin].first) ++end;
            if (detail::is_large_name_group(end - begin)) large_keys.push_back(keyed[begin].first);
        }
        const auto share_a_large_group = [&](uint32_t a, uint32_t b) {
            return std::ranges::any_of(shared_keys(names_[a], names_[b]), [&](std::string_view key) {
                return std::ranges::binary_search(large_keys, key);
            });
        };
        std::vector<Candidate> pairs;
        std::vector<std::pair<int32_t, uint32_t>> by_year;
        for (std::size_t begin = 0, end = 0; begin < keyed.size(); begin = end) {
            while (end < keyed.size() && keyed[end].first == keyed[begin].first) ++end;
            if (!detail::is_large_name_group(end - begin)) {
                for (std::size_t x = begin; x < end; ++x)
                    for (std::size_t y = x + 1; y < end; ++y)
                        // A pair sharing a large group as well is that group's to collect.
                        if (!birth_years_apart(keyed[x].second, keyed[y].second) &&
                            !share_a_large_group(keyed[x].second, keyed[y].second))
                            pairs.push_back({pair_of(keyed[x].second, keyed[y].second), false});
                continue;
            }
            // A large group lists a pair only when it is strong or possible, which takes both
            // birth years; a pair without them is not listed, whatever smaller group it shares.
            // With the members in birth year order, each meets only those born within two years.
            by_year.clear();
            for (std::size_t x = begin; x < end; ++x)
                if (const auto year = birth_years_[keyed[x].second]) by_year.emplace_back(*year, keyed[x].second);
            std::sort(by_year.begin(), by_year.end());
            for (std::size_t x = 0; x < by_year.size(); ++x)
                for (std::size_t y = x + 1;
                     y < by_year.size() && within_years(by_year[x].first, by_year[y].first, close_year_gap); ++y)
                    pairs.push_back({pair_of(by_year[x].second, by_year[y].second), true});
        }
        // A pair met in two groups is kept once; both are small or both large (above).
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](const Candidate& a, const Candidate& b) { return a.pair == b.pair; }),
                    pairs.end());
        return pairs;
    }

    // Makes every profile and label the candidates can ask for, each slot by one thread, so that
    // judging on several threads only reads them.
    void prepare_for_threads(const std::vector<Candidate>& candidates, const detail::Parallelism& how) {
        std::vector<char> wanted(people_.size(), 0);
        for (const Candidate& candidate : candidates) {
            wanted[first_of(candidate.pair)] = 1;
            wanted[second_of(candidate.pair)] = 1;
        }
        detail::for_each_chunk(people_.size(), how, [&](std::size_t, std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t position = begin; position < end; ++position)
                if (wanted[position]) profile(position);
        });
        labels_.resize(kinship_.node_count());
        detail::for_each_chunk(labels_.size(), how, [&](std::size_t, std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t node = begin; node < end; ++node) label_of(static_cast<Kinship::Node>(node));
        });
    }

    const Profile& profile(std::size_t position) {
        auto& slot = profiles_[position];
        if (!slot) {
            const PersonView& person = people_[position];
            slot = std::make_unique<Profile>(make_profile(person, names_[position], run_.node_of(person), kinship_));
        }
        return *slot;
    }

    // Labels are kept for the run; the cache is sized once, so a label never moves.
    const std::string& label_of(Kinship::Node node) {
        if (labels_.empty()) labels_.resize(kinship_.node_count());
        auto& label = labels_[node];
        if (!label) {
            const PersonView* person = run_.person_at(node);
            label = person ? person_label(*person) : std::string(unnamed_person);
        }
        return *label;
    }

    // "{A's version}:{B's version}:" and the signature of every link of either, in relationship order.
    std::string fingerprint(const Profile& a, const Profile& b) const {
        std::vector<uint32_t> links;
        for (const Profile* p : {&a, &b})
            if (p->node) links.insert(links.end(), kinship_.links(*p->node).begin(), kinship_.links(*p->node).end());
        sort_unique(links);
        std::string text = fmt::format("{}:{}:", a.person->version, b.person->version);
        std::size_t length = text.size() + links.size() * 4;
        for (uint32_t position : links) {
            const auto& r = kinship_.relationships()[position];
            length += r.id.size() + r.from_id.size() + r.to_id.size() + r.kind.size();
        }
        text.reserve(length);
        for (std::size_t i = 0; i < links.size(); ++i) {
            const auto& r = kinship_.relationships()[links[i]];
            if (i > 0) text += '|';
            for (std::string_view part : {r.id, std::string_view(":"), r.from_id, std::string_view(":"), r.to_id,
                                          std::string_view(":"), r.kind})
                text += part;
        }
        return text;
    }

    // A pair is judged in four steps, each its own rule: the gates that drop a pair outright,
    // the flags read from both profiles, the class the flags give, and the evidence lines. A pair
    // of large groups only is dropped unless its class is strong or possible.
    std::optional<Issue> judge_pair(std::size_t first, std::size_t second, bool only_large_groups) {
        if (!passes_gates(first, second)) return std::nullopt;
        const PersonView& a = people_[first];
        const PersonView& b = people_[second];
        const Profile& pa = profile(first);
        const Profile& pb = profile(second);
        const PairFlags flags = read_flags(first, second, pa, pb);
        const Verdict verdict = classify(flags);
        if (only_large_groups && verdict != Verdict::strong && verdict != Verdict::possible) return std::nullopt;
        const DuplicateClass& kind = class_of(verdict);
        Issue issue = new_issue({.key = fmt::format("duplicate:{}:{}", a.id, b.id),
                                 .kind = "duplicate",
                                 .title = fmt::format("{}: {}", kind.title, a.name),
                                 .explanation = std::string(kind.explanation),
                                 .evidence = evidence(pa, pb, flags),
                                 .confidence = std::string(kind.confidence),
                                 .person_ids = {std::string(a.id), std::string(b.id)},
                                 .revision = revision_,
                                 .fingerprint = fingerprint(pa, pb)});
        if (verdict == Verdict::strong && merge_eligible(pa, pb, kinship_))
            issue.merge_candidate = merge_candidate(a, b);
        return issue;
    }

    // Matching names, a named first person, and birth years (where both are known) close.
    bool passes_gates(std::size_t first, std::size_t second) const {
        if (!names_match(names_[first], names_[second])) return false;
        if (has_unnamed_name(people_[first].name)) return false;
        return !birth_years_apart(first, second);
    }

    // Both birth years known and not close: no finding, whatever the names. Asked of every
    // pair of a small group before it is collected.
    bool birth_years_apart(std::size_t first, std::size_t second) const {
        const auto& year_a = birth_years_[first];
        const auto& year_b = birth_years_[second];
        return year_a && year_b && !within_years(*year_a, *year_b, close_year_gap);
    }

    // The candidate number of two positions, the lower first; a person never pairs with itself.
    static uint64_t pair_of(uint32_t a, uint32_t b) {
        assert(a != b);
        return static_cast<uint64_t>(std::min(a, b)) << 32 | std::max(a, b);
    }
    static std::size_t first_of(uint64_t pair) {
        assert((pair >> 32) < (pair & 0xffffffffu));
        return static_cast<std::size_t>(pair >> 32);
    }
    static std::size_t second_of(uint64_t pair) { return static_cast<std::size_t>(pair & 0xffffffffu); }

    PairFlags read_flags(std::size_t first, std::size_t second, const Profile& pa, const Profile& pb) const {
        PairFlags flags;
        flags.year_a = birth_years_[first];
        flags.year_b = birth_years_[second];
        flags.both_years_known = flags.year_a && flags.year_b;
        flags.differ_parents = parents_differ(pa, pb);
        flags.differ_sex = sex_differs(*pa.person, *pb.person);
        flags.deaths_conflict = death_ranges_conflict(pa, pb);
        flags.differ_places = places_differ(pa, pb);
        flags.linked = directly_linked(pa, pb, kinship_);
        flags.share_relative = flags.both_years_known && shares_relative(pa, pb);
        return flags;
    }

    // Any contradiction rules a merge out; close years and a shared relative make a strong
    // candidate; close years alone a possible one.
    static Verdict classify(const PairFlags& flags) {
        if (flags.differ_sex || flags.linked || flags.deaths_conflict || flags.differ_parents)
            return Verdict::conflicting;
        if (flags.both_years_known && flags.share_relative) return Verdict::strong;
        if (flags.both_years_known) return Verdict::possible;
        return Verdict::insufficient;
    }

    // The name, the birth years, one line per role either person has relatives in, the
    // contradictions, and the provenance, in this order.
    std::vector<std::string> evidence(const Profile& pa, const Profile& pb, const PairFlags& flags) {
        const PersonView& a = *pa.person;
        const PersonView& b = *pb.person;
        std::vector<std::string> lines;
        lines.reserve(8);
        lines.push_back(fmt::format(matching_name_evidence, a.name, b.name));
        lines.push_back(flags.both_years_known ? fmt::format(close_birth_years_evidence, *flags.year_a, *flags.year_b)
                                               : std::string(unknown_birth_years_evidence));
        for (std::size_t r = 0; r < roles.size(); ++r) {
            const auto& set_a = pa.relatives[r];
            const auto& set_b = pb.relatives[r];
            if (set_a.empty() && set_b.empty()) continue;
            std::string_view status = unknown_status;
            if (!set_a.empty() && !set_b.empty() && intersects(set_a, set_b)) status = supporting_status;
            else if (r == parent_role && flags.differ_parents) status = contradiction_status;
            lines.push_back(
                fmt::format(relatives_evidence, status, role_labels[r], joined_labels(set_a), joined_labels(set_b)));
        }
        if (flags.differ_sex) lines.push_back(fmt::format(sex_differs_evidence, a.sex, b.sex));
        if (flags.deaths_conflict) lines.emplace_back(death_ranges_evidence);
        if (flags.differ_places) lines.emplace_back(places_differ_evidence);
        if (flags.linked) lines.emplace_back(directly_linked_evidence);
        lines.push_back(fmt::format(provenance_evidence, pa.cited_facts, pb.cited_facts));
        return lines;
    }

    static MergeCandidate merge_candidate(const PersonView& a, const PersonView& b) {
        const std::string_view survivor = choose_merge_survivor(a, b);
        const std::string_view duplicate = survivor == a.id ? b.id : a.id;
        return MergeCandidate{std::string(survivor), std::string(duplicate)};
    }

    std::string joined_labels(std::span<const Kinship::Node> nodes) {
        std::vector<std::string_view> labels;
        labels.reserve(nodes.size());
        for (Kinship::Node node : nodes) labels.push_back(label_of(node));
        return join_sorted(std::move(labels));
    }

    const detail::DetectionRun& run_;
    const std::vector<PersonView>& people_;
    const Kinship& kinship_;
    int64_t revision_;
    const std::vector<std::optional<int32_t>>& birth_years_;
    NameKeyTable names_;
    std::vector<std::unique_ptr<Profile>> profiles_;
    std::vector<std::optional<std::string>> labels_;  // by kinship node
};

}  // namespace

std::string joined_person_labels(const std::vector<std::string_view>& person_ids, const PersonIndex& people) {
    std::vector<std::string> labels;
    labels.reserve(person_ids.size());
    for (auto id : person_ids) {
        const PersonView* person = people.find(id);
        labels.push_back(person ? person_label(*person) : std::string(unnamed_person));
    }
    return join_sorted({labels.begin(), labels.end()});
}

std::vector<std::string> detail::shared_name_keys(const PersonView& a, const PersonView& b) {
    const std::array<PersonView, 2> pair = {a, b};
    const NameKeyTable names(pair);
    const auto shared = shared_keys(names[0], names[1]);
    return {shared.begin(), shared.end()};
}

std::string detail::name_group_key(std::string_view name) {
    if (has_unnamed_name(name)) return {};
    return normalize_match_key(name);
}

bool detail::is_large_name_group(std::size_t people) {
    return people > large_name_group;
}

bool is_merge_eligible(const PersonView& a, const PersonView& b, const Kinship& kinship) {
    const std::array<PersonView, 2> pair = {a, b};
    const NameKeyTable names(pair);
    return merge_eligible(make_profile(a, names[0], kinship.node_of(a.id), kinship),
                          make_profile(b, names[1], kinship.node_of(b.id), kinship), kinship);
}

std::string_view choose_merge_survivor(const PersonView& a, const PersonView& b) {
    return merge_score(a) < merge_score(b) ? b.id : a.id;
}

namespace detail {

void check_duplicates(const DetectionRun& run, const Parallelism& how, const FindingSink& take) {
    DuplicateCheck(run).run(how, take);
}

std::optional<Issue> check_duplicate_pair(const DetectionRun& run, std::size_t first, std::size_t second,
                                          bool only_large_groups) {
    return DuplicateCheck(run).run_pair(first, second, only_large_groups);
}

}  // namespace detail

}  // namespace brevanty::issues
