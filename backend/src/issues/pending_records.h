// Person and Relationship as the tree database will declare them; stands in until they land in
// db/records.h, then this header goes away.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/records.h"

namespace brevanty {

struct Person {
    std::string id;
    std::string name;
    std::vector<std::string> variants;
    std::string notes;
    std::string living_status;
    std::string sex;
    int64_t version = 1;
    std::optional<std::string> preferred_birth_fact_id;
    std::vector<Fact> facts;
    bool operator==(const Person&) const = default;
};

struct Relationship {
    std::string id;
    std::string from_id;
    std::string to_id;
    std::string kind;
    std::string provenance;
    std::optional<std::string> source_id;
    bool operator==(const Relationship&) const = default;
};

}  // namespace brevanty
