// Small trees built in memory for the review checks.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "issues/issues.h"

namespace brevanty::issues::testing {

// Each fact made here has provenance "manual" and no source. The place defaults to empty, which
// the birthplace check leaves out.
inline Fact fact(std::string id, std::string kind, std::string date_text, std::string place = "") {
    Fact f;
    f.id = std::move(id);
    f.kind = std::move(kind);
    f.date_text = std::move(date_text);
    f.place = std::move(place);
    f.provenance = "manual";
    return f;
}

// Returns the fact with a source id set.
inline Fact cited(Fact f, std::string source_id = "source-1") {
    f.source_id = std::move(source_id);
    return f;
}

// The id is set before the loop so that each fact's person_id is stamped with it. Living status is
// "unknown" for every person made here.
inline Person person(std::string id, std::string name, std::vector<Fact> facts = {}) {
    Person p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.living_status = "unknown";
    for (auto& f : facts) f.person_id = p.id;
    p.facts = std::move(facts);
    return p;
}

// Without a kind the link is a biological parent link, one of the kinds the age and cycle checks
// act on.
inline Relationship link(std::string id, std::string from_id, std::string to_id,
                         std::string kind = "biological_parent") {
    Relationship r;
    r.id = std::move(id);
    r.from_id = std::move(from_id);
    r.to_id = std::move(to_id);
    r.kind = std::move(kind);
    r.provenance = "manual";
    return r;
}

// The default revision 7 is the value the tests expect in each issue's revision.
inline TreeSnapshot tree(const std::vector<Person>& people, const std::vector<Relationship>& relationships = {},
                         int64_t revision = 7) {
    return TreeSnapshot::from_records(revision, people, relationships);
}

// Keeps find_issues' order, so tests can compare positions.
inline std::vector<Issue> of_kind(const std::vector<Issue>& issues, std::string_view kind) {
    std::vector<Issue> out;
    std::copy_if(issues.begin(), issues.end(), std::back_inserter(out),
                 [&](const Issue& issue) { return issue.kind == kind; });
    return out;
}

inline std::vector<std::string> keys_of(const std::vector<Issue>& issues) {
    std::vector<std::string> keys;
    for (const auto& issue : issues) keys.push_back(issue.key);
    return keys;
}

}  // namespace brevanty::issues::testing
