/*
 * Holds the out-of-line parts of Model: making leaf and wrapper types, recording named word sets,
 * name lookups, and guarding page names against clashes. Any inconsistency in the contract prints
 * a message and ends the process with status 1, so no TypeScript is written from it.
 */
#include "wire_types/model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace brevanty::wire {

namespace {

[[noreturn]] void contract_fault(const std::string& text) {
    std::fprintf(stderr, "brevanty-wire-types: %s\n", text.c_str());
    std::exit(1);
}

}  // namespace

TypePtr Model::basic(Type::Kind kind) {
    return std::make_shared<Type>(Type{kind, {}, {}, nullptr});
}

TypePtr Model::wrap(Type::Kind kind, TypePtr inner) {
    return std::make_shared<Type>(Type{kind, {}, {}, std::move(inner)});
}

TypePtr Model::words_type(const json::Words& words) {
    std::vector<std::string> list(words.list.begin(), words.list.end());
    std::string name(words.name);
    if (!name.empty()) {
        // A name met again must carry the same words in the same order; an unnamed set is never
        // recorded.
        auto known = std::ranges::find(named_words_, name, &std::pair<std::string, std::vector<std::string>>::first);
        if (known == named_words_.end()) named_words_.emplace_back(name, list);
        else if (known->second != list) contract_fault("two word sets are named " + name);
    }
    return std::make_shared<Type>(Type{Type::Kind::Words, std::move(name), std::move(list), nullptr});
}

bool Model::has_tagged(const std::string& name) const {
    return std::ranges::any_of(tagged_, [&](const TaggedModel& t) { return t.name == name; });
}

bool Model::has_record(const std::string& name) const {
    return std::ranges::any_of(records_, [&](const RecordModel& r) { return r.name == name; });
}

const RecordModel& Model::record(const std::string& name) const {
    auto found = std::ranges::find(records_, name, &RecordModel::name);
    // Callers never get a missing record back: an unknown name ends the process.
    if (found == records_.end()) contract_fault("no record is named " + name);
    return *found;
}

void Model::claim_name(const std::string& name, std::type_index type) {
    // emplace keeps the first type claimed for a name, so the same type claiming it again passes.
    auto [at, added] = claimed_.emplace(name, type);
    if (!added && at->second != type) contract_fault("two records are named " + name + " on the wire");
}

Model program_model() {
    Model model;
    model.add_commands(commands::contract::all);
    return model;
}

}  // namespace brevanty::wire
