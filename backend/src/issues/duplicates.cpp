// Likely duplicate people. Candidates are the pairs of people sharing a normalised name or
// variant; everything a pair is judged on (name keys, birth year, death reading, places,
// relatives) is worked out once per person, so a large group of equal names costs one cheap
// comparison per pair instead of passes over the whole tree.
#include <algorithm>
#include <array>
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

bool has_unnamed_name(const Person& person) {
    return person.name.empty() || person.name == unnamed_person;
}

// Normalised name and variants; variants that normalise to nothing are kept, as they still match
// an empty name.
struct NameKeys {
    std::string name;
    std::vector<std::string> variants;
};

NameKeys name_keys_of(const Person& person) {
    NameKeys keys;
    if (!has_unnamed_name(person)) keys.name = normalize_match_key(person.name);
    keys.variants.reserve(person.variants.size());
    for (const auto& variant : person.variants) keys.variants.push_back(normalize_match_key(variant));
    return keys;
}

bool contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Equal names, or a variant of one equal to the other's name; sharing only a variant is no match.
bool names_match(const NameKeys& a, const NameKeys& b) {
    return a.name == b.name || contains(a.variants, b.name) || contains(b.variants, a.name);
}

template <typename T>
void sort_unique(std::vector<T>& items) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

// Both inputs sorted.
template <typename T>
bool intersects(const std::vector<T>& a, const std::vector<T>& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j) ++i;
        else if (*j < *i) ++j;
        else return true;
    }
    return false;
}

template <typename T>
bool both_present_and_disjoint(const std::vector<T>& a, const std::vector<T>& b) {
    return !a.empty() && !b.empty() && !intersects(a, b);
}

const Fact* first_fact_of_kind(const Person& person, std::string_view kind) {
    for (const auto& fact : person.facts)
        if (fact.kind == kind) return &fact;
    return nullptr;
}

std::vector<std::string> place_keys_of_kind(const Person& person, std::string_view kind) {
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
    const Person* person = nullptr;
    NameKeys names;
    std::optional<int32_t> birth_year;
    std::optional<DateRange> death;  // reading of the first death fact
    std::vector<std::string> birth_places;
    std::vector<std::string> death_places;
    int cited_facts = 0;
    std::array<std::vector<std::string_view>, 4> relatives;  // in the order of `roles`
};

Profile make_profile(const Person& person, NameKeys names, const Kinship& kinship) {
    Profile p;
    p.person = &person;
    p.names = std::move(names);
    p.birth_year = first_birth_year(person.facts);
    if (const Fact* death = first_fact_of_kind(person, "death")) p.death = parse_date_range(death->date_text);
    p.birth_places = place_keys_of_kind(person, "birth");
    p.death_places = place_keys_of_kind(person, "death");
    p.cited_facts = static_cast<int>(
        std::count_if(person.facts.begin(), person.facts.end(), [](const Fact& f) { return f.source_id.has_value(); }));
    for (std::size_t r = 0; r < roles.size(); ++r) p.relatives[r] = kinship.related_people(person.id, roles[r]);
    return p;
}

bool sex_differs(const Person& a, const Person& b) {
    if (is_blank(a.sex) || is_blank(b.sex)) return false;
    if (a.sex.size() != b.sex.size()) return true;
    for (std::size_t i = 0; i < a.sex.size(); ++i) {
        char x = a.sex[i], y = b.sex[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return true;
    }
    return false;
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

// Deaths whose earliest years are two or more apart.
bool death_starts_disagree(const Profile& a, const Profile& b) {
    if (!a.death || !b.death || !a.death->start || !b.death->start) return false;
    return std::abs(*a.death->start - *b.death->start) >= 2;
}

bool places_differ(const Profile& a, const Profile& b) {
    return both_present_and_disjoint(a.birth_places, b.birth_places) ||
           both_present_and_disjoint(a.death_places, b.death_places);
}

bool merge_eligible(const Profile& a, const Profile& b, const Kinship& kinship) {
    return names_match(a.names, b.names) && a.birth_year && b.birth_year &&
           std::abs(*a.birth_year - *b.birth_year) < 2 && !sex_differs(*a.person, *b.person) &&
           !death_starts_disagree(a, b) && shares_relative(a, b) && !parents_differ(a, b) &&
           !kinship.are_directly_linked(a.person->id, b.person->id);
}

int merge_score(const Person& person) {
    return static_cast<int>(person.variants.size() + person.facts.size()) + (is_blank(person.notes) ? 0 : 1);
}

std::string person_label(const Person& person) {
    const Fact* birth = first_fact_of_kind(person, "birth");
    const Fact* death = first_fact_of_kind(person, "death");
    const bool born = birth && !is_blank(birth->date_text);
    const bool died = death && !is_blank(death->date_text);
    if (born && died) return fmt::format("{} (b. {}; d. {})", person.name, birth->date_text, death->date_text);
    if (born) return fmt::format("{} (b. {})", person.name, birth->date_text);
    if (died) return fmt::format("{} (d. {})", person.name, death->date_text);
    return person.name;
}

template <typename LabelOf>
std::string join_labels(const std::vector<std::string_view>& person_ids, LabelOf&& label_of) {
    std::vector<std::string> labels;
    labels.reserve(person_ids.size());
    for (auto id : person_ids) labels.push_back(label_of(id));
    std::sort(labels.begin(), labels.end());
    return fmt::format("{}", fmt::join(labels, "; "));
}

// One run of the duplicate check: profiles and labels are made the first time a person needs them.
class DuplicateCheck {
public:
    explicit DuplicateCheck(const detail::DetectionRun& run)
        : people_(run.tree.people), index_(run.index), kinship_(run.kinship), revision_(run.tree.revision),
          birth_years_(run.birth_years), names_(people_.size()), profiles_(people_.size()) {
        for (std::size_t i = 0; i < people_.size(); ++i) names_[i] = name_keys_of(people_[i]);
    }

    void run(std::vector<Issue>& out) {
        for (uint64_t pair : candidate_pairs()) {
            const auto first = static_cast<std::size_t>(pair >> 32);
            const auto second = static_cast<std::size_t>(pair & 0xffffffffu);
            if (auto issue = judge_pair(first, second)) out.push_back(std::move(*issue));
        }
    }

private:
    // Pairs of positions sharing a key, each once, ordered by first then second position.
    std::vector<uint64_t> candidate_pairs() const {
        std::unordered_map<std::string_view, std::vector<uint32_t>> groups;
        std::vector<std::string_view> keys;
        for (std::size_t i = 0; i < people_.size(); ++i) {
            keys.clear();
            if (!names_[i].name.empty()) keys.push_back(names_[i].name);
            for (const auto& variant : names_[i].variants)
                if (!variant.empty()) keys.push_back(variant);
            sort_unique(keys);
            for (auto key : keys) groups[key].push_back(static_cast<uint32_t>(i));
        }
        std::vector<uint64_t> pairs;
        for (const auto& [key, members] : groups)
            for (std::size_t x = 0; x < members.size(); ++x)
                for (std::size_t y = x + 1; y < members.size(); ++y)
                    pairs.push_back(static_cast<uint64_t>(members[x]) << 32 | members[y]);
        sort_unique(pairs);
        return pairs;
    }

    const Profile& profile(std::size_t position) {
        auto& slot = profiles_[position];
        if (!slot) slot = std::make_unique<Profile>(make_profile(people_[position], names_[position], kinship_));
        return *slot;
    }

    const std::string& label_of(std::string_view person_id) {
        auto found = labels_.find(person_id);
        if (found != labels_.end()) return found->second;
        auto person = index_.find(person_id);
        std::string label = person == index_.end() ? std::string(unnamed_person) : person_label(*person->second);
        return labels_.emplace(person_id, std::move(label)).first->second;
    }

    std::string link_signatures(const Person& a, const Person& b) const {
        std::vector<uint32_t> links = kinship_.links_of(a.id);
        const auto& more = kinship_.links_of(b.id);
        links.insert(links.end(), more.begin(), more.end());
        sort_unique(links);
        std::string joined;
        for (uint32_t position : links) {
            const auto& r = kinship_.relationships()[position];
            if (!joined.empty()) joined += '|';
            joined += fmt::format("{}:{}:{}:{}", r.id, r.from_id, r.to_id, r.kind);
        }
        return joined;
    }

    std::optional<Issue> judge_pair(std::size_t first, std::size_t second) {
        if (!names_match(names_[first], names_[second])) return std::nullopt;
        const Person& a = people_[first];
        const Person& b = people_[second];
        if (has_unnamed_name(a)) return std::nullopt;
        const std::optional<int32_t> year_a = birth_years_[first];
        const std::optional<int32_t> year_b = birth_years_[second];
        if (year_a && year_b && std::abs(*year_a - *year_b) > 2) return std::nullopt;
        const bool close_years = year_a && year_b;

        const Profile& pa = profile(first);
        const Profile& pb = profile(second);
        const bool differ_parents = parents_differ(pa, pb);
        const bool differ_sex = sex_differs(a, b);
        const bool deaths_conflict = death_ranges_conflict(pa, pb);
        const bool differ_places = places_differ(pa, pb);
        const bool linked = kinship_.are_directly_linked(a.id, b.id);

        std::vector<std::string> evidence;
        evidence.push_back(fmt::format("Supporting: matching recorded name \u2014 {} / {}", a.name, b.name));
        evidence.push_back(close_years
                               ? fmt::format("Supporting: close birth years \u2014 {} / {}", *year_a, *year_b)
                               : "Unknown: one or both birth dates are absent or too imprecise to compare.");
        for (std::size_t r = 0; r < roles.size(); ++r) {
            const auto& set_a = pa.relatives[r];
            const auto& set_b = pb.relatives[r];
            if (set_a.empty() && set_b.empty()) continue;
            std::string_view status = "Unknown";
            if (!set_a.empty() && !set_b.empty() && intersects(set_a, set_b)) status = "Supporting";
            else if (r == parent_role && differ_parents) status = "Contradiction";
            evidence.push_back(fmt::format("{}: {} \u2014 {} / {}", status, role_labels[r], joined_labels(set_a),
                                           joined_labels(set_b)));
        }
        if (differ_sex)
            evidence.push_back(fmt::format("Contradiction: recorded sex differs \u2014 {} / {}", a.sex, b.sex));
        if (deaths_conflict) evidence.push_back("Contradiction: recorded death date ranges do not overlap.");
        if (differ_places)
            evidence.push_back(
                "Contradiction: recorded birth or death places differ; historical jurisdictions and migrations still "
                "need review.");
        if (linked)
            evidence.push_back(
                "Contradiction: the records are directly linked in this tree, so they should not be merged as "
                "duplicates.");
        evidence.push_back(fmt::format(
            "Provenance: cited facts \u2014 {} / {}; imported or user-entered evidence still requires source review.",
            pa.cited_facts, pb.cited_facts));

        const DuplicateClass* kind = &insufficient_class;
        if (differ_sex || linked || deaths_conflict || differ_parents) kind = &conflicting_class;
        else if (close_years && shares_relative(pa, pb)) kind = &strong_class;
        else if (close_years) kind = &possible_class;

        Issue issue = new_issue(fmt::format("duplicate:{}:{}", a.id, b.id), "duplicate",
                                fmt::format("{}: {}", kind->title, a.name), std::string(kind->explanation),
                                std::move(evidence), std::string(kind->confidence), {a.id, b.id}, std::nullopt,
                                revision_, fmt::format("{}:{}:{}", a.version, b.version, link_signatures(a, b)));
        if (kind == &strong_class && merge_eligible(pa, pb, kinship_)) {
            std::string survivor = choose_merge_survivor(a, b);
            std::string duplicate = survivor == a.id ? b.id : a.id;
            issue.merge_candidate = MergeCandidate{std::move(survivor), std::move(duplicate)};
        }
        return issue;
    }

    std::string joined_labels(const std::vector<std::string_view>& ids) {
        return join_labels(ids, [this](std::string_view id) { return label_of(id); });
    }

    const std::vector<Person>& people_;
    const PersonIndex& index_;
    const Kinship& kinship_;
    int64_t revision_;
    const std::vector<std::optional<int32_t>>& birth_years_;
    std::vector<NameKeys> names_;
    std::vector<std::unique_ptr<Profile>> profiles_;
    std::unordered_map<std::string_view, std::string> labels_;
};

}  // namespace

Kinship::Kinship(const std::vector<Relationship>& relationships) : relationships_(relationships) {
    for (std::size_t i = 0; i < relationships.size(); ++i) {
        const auto& r = relationships[i];
        const auto position = static_cast<uint32_t>(i);
        Links& from = links_[r.from_id];
        Links& to = links_[r.to_id];
        from.relationships.push_back(position);
        if (r.to_id != r.from_id) to.relationships.push_back(position);
        if (detail::is_parent_link(r)) {
            to.parents.push_back(r.from_id);
            from.children.push_back(r.to_id);
        }
        if (r.kind == "partner" || r.kind == "spouse") {
            from.partners.push_back(r.to_id);
            to.partners.push_back(r.from_id);
        }
    }
    for (auto& [id, links] : links_) {
        sort_unique(links.parents);
        sort_unique(links.children);
        sort_unique(links.partners);
    }
}

const Kinship::Links* Kinship::find(std::string_view person_id) const {
    auto found = links_.find(person_id);
    return found == links_.end() ? nullptr : &found->second;
}

std::vector<std::string_view> Kinship::related_people(std::string_view person_id, std::string_view role) const {
    const Links* links = find(person_id);
    if (!links) return {};
    if (role == "parent") return links->parents;
    if (role == "child") return links->children;
    if (role == "partner") return links->partners;
    if (role != "sibling") return {};
    std::vector<std::string_view> siblings;
    for (auto parent : links->parents)
        if (const Links* of_parent = find(parent))
            for (auto child : of_parent->children)
                if (child != person_id) siblings.push_back(child);
    sort_unique(siblings);
    return siblings;
}

bool Kinship::are_directly_linked(std::string_view a, std::string_view b) const {
    for (uint32_t position : links_of(a)) {
        const auto& r = relationships_[position];
        if ((r.from_id == a && r.to_id == b) || (r.from_id == b && r.to_id == a)) return true;
    }
    return false;
}

const std::vector<uint32_t>& Kinship::links_of(std::string_view person_id) const {
    static const std::vector<uint32_t> none;
    const Links* links = find(person_id);
    return links ? links->relationships : none;
}

PersonIndex index_people(const std::vector<Person>& people) {
    PersonIndex index;
    index.reserve(people.size());
    for (const auto& person : people) index.emplace(person.id, &person);
    return index;
}

std::string joined_person_labels(const std::vector<std::string_view>& person_ids, const PersonIndex& people) {
    return join_labels(person_ids, [&](std::string_view id) {
        auto found = people.find(id);
        return found == people.end() ? std::string(unnamed_person) : person_label(*found->second);
    });
}

bool is_merge_eligible(const Person& a, const Person& b, const Kinship& kinship) {
    return merge_eligible(make_profile(a, name_keys_of(a), kinship), make_profile(b, name_keys_of(b), kinship),
                          kinship);
}

std::string choose_merge_survivor(const Person& a, const Person& b) {
    return merge_score(a) < merge_score(b) ? b.id : a.id;
}

namespace detail {

void check_duplicates(const DetectionRun& run, std::vector<Issue>& out) {
    DuplicateCheck(run).run(out);
}

}  // namespace detail

}  // namespace brevanty::issues
