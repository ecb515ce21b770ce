/*
 * Each function applies the record library's generic writer or whole-text reader to one type. Key
 * names, field order and defaults come from the `Record` and `Codec` specializations in the
 * header.
 */
#include "db/payloads.h"

namespace brevanty {

std::string write_merge_undo_json(const MergeUndo& undo) {
    return json::to_json(undo);
}

std::string write_birthplace_state_json(const BirthplaceResolutionSnapshot& state) {
    return json::to_json(state);
}

std::string write_stored_fact_json(const Fact& fact) {
    return json::to_json(fact);
}

std::string write_merge_plan_json(const MergePlanInput& plan) {
    return json::to_json(plan);
}

std::string write_birthplace_alternatives_json(const std::vector<BirthplaceAlternativeInput>& alternatives) {
    return json::to_json(alternatives);
}

std::string write_proposal_json(const ResolutionInput& proposal) {
    return json::to_json(proposal);
}

// The `kind` member reads as any text here; nothing in this function compares it with
// `merge_undo_kind`.
Result<MergeUndo> read_merge_undo_json(std::string_view text) {
    return json::read_stored<MergeUndo>(text);
}

Result<BirthplaceResolutionSnapshot> read_birthplace_state_json(std::string_view text) {
    return json::read_stored<BirthplaceResolutionSnapshot>(text);
}

Result<Fact> read_stored_fact_json(std::string_view text) {
    return json::read_stored<Fact>(text);
}

// Reading into an optional lets a JSON null give no plan instead of a type error.
Result<std::optional<MergePlanInput>> read_optional_merge_plan_json(std::string_view text) {
    return json::read_stored<std::optional<MergePlanInput>>(text);
}

}  // namespace brevanty
