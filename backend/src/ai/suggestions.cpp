// Fix suggestions for review issues: validated model answers, cached in the tree per issue key,
// current fingerprint and model. The model only picks an operation, new field texts and which of
// the two given people survives; the fact to change and the pair to merge come from the review.
#include <algorithm>

#include "ai/issue_advice.h"
#include "ai/issue_lookup.h"
#include "ai/schema.h"
#include "db/people.h"
#include "db/tree_db.h"
#include "issues/suggestion_cache.h"

namespace brevanty::ai {
namespace {

constexpr std::string_view kSystemPrompt =
    "You are a cautious genealogy reviewer. Deterministic relationship and date validation controls eligibility; you "
    "only interpret the supplied evidence. A possible issue is not proof, and you must not express an unvalidated "
    "confidence percentage. Return JSON only.";

constexpr std::string_view kPromptOpening =
    "Assess this genealogy review item using only its supplied evidence. Do not invent sources or facts. In the "
    "explanation, explicitly distinguish supporting evidence, contradictions, and unknowns; evidence classifications "
    "are not calibrated probabilities. For duplicate records, different parents are a significant contradiction but "
    "can reflect adoption, step-parenting, incorrect names, or incomplete records, so explain that limitation. Never "
    "propose a merge when the deterministic review says it is ineligible. For historical dates, preserve the original "
    "text and do not recommend removing a valid dual-year, approximate, before/after, range, estimated, or incomplete "
    "date merely because it is uncertain. You may propose remove_fact or update_fact ONLY when a target fact is "
    "explicitly supplied and the evidence supports the change. You may propose merge_people only for the supplied "
    "eligible pair. Otherwise return no_safe_change. For update_fact, repeat every desired field; leave unchanged "
    "fields equal to their current value. Issue: ";

// The first two limits bound explanation (1 to 2000 bytes) and limitations (0 to 1000). The rest
// cap update texts with size() <= limit, so a place of 499 bytes passes and one of 500 drops the
// proposal.
constexpr std::size_t kMaxExplanationBytes = 2000;
constexpr std::size_t kMaxLimitationsBytes = 1000;
constexpr std::size_t kMaxDateTextBytes = 299;
constexpr std::size_t kMaxPlaceBytes = 499;
constexpr std::size_t kMaxDetailBytes = 1999;

// The issue's proposed fact, read from its first person; any failure on the way means none.
std::optional<Fact> find_issue_target_fact(const std::filesystem::path& data_dir, std::string_view tree_id,
                                           const std::optional<std::string>& proposed_fact_id,
                                           const std::vector<std::string>& person_ids) {
    // Only the first of person_ids is searched, so a fact held by another person of the issue is
    // not found.
    if (!proposed_fact_id || person_ids.empty()) return std::nullopt;
    auto person = db::read_person_in_tree(data_dir, tree_id, person_ids.front());
    // A failed read is turned into no target, and the prompt then says that there is no safe
    // editable target.
    if (!person) return std::nullopt;
    // Matches Fact::id against the proposed id by projection; the first match is taken.
    auto it = std::ranges::find(person->facts, *proposed_fact_id, &Fact::id);
    if (it == person->facts.end()) return std::nullopt;
    return *it;
}

// An empty explanation fails the whole answer. The update texts are size-checked later, in
// derive_proposal.
bool is_valid_answer(const ModelSuggestion& answer) {
    return byte_length_within(answer.explanation, 1, kMaxExplanationBytes) &&
           byte_length_within(answer.limitations, 0, kMaxLimitationsBytes);
}

// The pair in the candidate's order, unless the model chose the candidate's duplicate to survive.
ResolutionInput build_merge_proposal(std::string_view survivor_id, std::string_view duplicate_id,
                                     std::string_view model_survivor_id) {
    ResolutionInput proposal;
    proposal.operation = "merge_people";
    // Any other survivor text, including an empty one or an id outside the pair, keeps the
    // candidate's order. For candidate (A, B): an answer of B gives survivor B and duplicate A,
    // while an answer of C gives survivor A.
    bool swapped = model_survivor_id == duplicate_id;
    proposal.survivor_id = std::string(swapped ? duplicate_id : survivor_id);
    proposal.duplicate_id = std::string(swapped ? survivor_id : duplicate_id);
    return proposal;
}

}  // namespace

std::string default_target_fact_text() {
    return "There is no safe editable target for this issue.";
}

std::string default_merge_candidate_text() {
    return "No duplicate merge is eligible.";
}

std::string describe_target_fact(const Fact& fact) {
    // Gives the current value of every field, so that an update_fact answer can repeat the
    // unchanged ones as kPromptOpening asks.
    return "Target fact ID: " + fact.id + ". Current value \u2014 kind: " + fact.kind + ", date: " + fact.date_text +
           ", place: " + fact.place + ", detail: " + fact.detail + ".";
}

std::string describe_merge_candidate(std::string_view survivor_id, std::string_view duplicate_id) {
    // Offers both ids without saying which survives.
    return "A deterministic duplicate-merge candidate is available. Candidate person IDs: keep " +
           std::string(survivor_id) + " or " + std::string(duplicate_id) +
           ". You may recommend merge_people only for this exact pair; the user will choose the survivor before "
           "confirmation.";
}

std::string format_suggestion_prompt(const IssueText& issue, std::string_view target_text,
                                     std::string_view merge_text) {
    // Order: fixed instructions, issue title, joined evidence, existing explanation, then the
    // target text and the merge text separated by a space.
    return std::string(kPromptOpening) + issue.title + ". Evidence: " + detail::join_evidence(issue.evidence) +
           ". Existing explanation: " + issue.explanation + ". " + std::string(target_text) + " " +
           std::string(merge_text);
}

json::Value suggestion_schema() {
    using detail::typed;
    json::Value operation = typed("string");
    // The enum limits the model to four operation texts; the Record still reads any string, and
    // derive_proposal gives no proposal for others.
    operation.object.emplace_back("enum",
                                  detail::text_array({"remove_fact", "update_fact", "merge_people", "no_safe_change"}));
    return detail::closed_object(
        {
            {"explanation", typed("string")},
            {"limitations", typed("string")},
            {"operation", std::move(operation)},
            {"dateText", typed("string")},
            {"place", typed("string")},
            {"detail", typed("string")},
            {"survivorId", typed("string")},
        },
        {"explanation", "limitations", "operation"});
}

std::optional<ResolutionInput> derive_proposal(const ModelSuggestion& answer, const ProposalLimits& limits) {
    // The fact id always comes from the limits, never from the model's answer.
    if (answer.operation == "remove_fact" && limits.target_fact_id) {
        ResolutionInput proposal;
        proposal.operation = "remove_fact";
        proposal.fact_id = limits.target_fact_id;
        return proposal;
    }
    // An update with any over-long text falls through to no proposal rather than failing; empty
    // texts are passed on as given.
    if (answer.operation == "update_fact" && limits.target_fact_id && answer.date_text.size() <= kMaxDateTextBytes &&
        answer.place.size() <= kMaxPlaceBytes && answer.detail.size() <= kMaxDetailBytes) {
        ResolutionInput proposal;
        proposal.operation = "update_fact";
        proposal.fact_id = limits.target_fact_id;
        proposal.date_text = answer.date_text;
        proposal.place = answer.place;
        proposal.detail = answer.detail;
        return proposal;
    }
    // A merge needs both ids of the review's pair.
    if (answer.operation == "merge_people" && limits.survivor_id && limits.duplicate_id)
        return build_merge_proposal(*limits.survivor_id, *limits.duplicate_id, answer.survivor_id);
    // no_safe_change, an unknown operation, or an operation whose limits are missing gives no
    // proposal; the caller still keeps the explanation and limitations.
    return std::nullopt;
}

Result<IssueSuggestion> load_or_request_issue_suggestion(const std::filesystem::path& data_dir,
                                                         const ModelServer& server, std::string_view tree_id,
                                                         std::string_view key, std::string_view model) {
    auto issue = BV_TRY(detail::find_current_issue(data_dir, tree_id, key));
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // The cache is keyed by issue key, current fingerprint and model, so a changed issue or
    // another model misses.
    auto stored = BV_TRY(issues::load_cached_issue_suggestion(conn, issue.key, issue.fingerprint, model));
    if (stored) {
        // A stored text that no longer reads is treated as a miss and replaced below.
        if (auto suggestion = read_issue_suggestion_json(*stored)) {
            suggestion->cached = true;
            return suggestion;
        }
    }

    auto target = find_issue_target_fact(data_dir, tree_id, issue.proposed_fact_id, issue.person_ids);
    const auto& pair = issue.merge_candidate;
    std::string prompt = format_suggestion_prompt(
        detail::issue_text(issue), target ? describe_target_fact(*target) : default_target_fact_text(),
        pair ? describe_merge_candidate(pair->survivor_id, pair->duplicate_id) : default_merge_candidate_text());
    // An error from the chat request is returned as is; a reply without content is a separate
    // failure below.
    auto content = BV_TRY(request_model_chat(
        server, ChatRequest{std::string(model), std::string(kSystemPrompt), prompt, suggestion_schema()}));
    if (!content) return fail("Model returned no suggestion");
    auto answer = read_model_suggestion_json(*content);
    // Text that does not parse gets the shared structured-output message, while parsed but
    // out-of-bounds text gets its own message below.
    if (!answer) return fail(std::string(invalid_structured_output_message));
    if (!is_valid_answer(*answer)) return fail("Model suggestion was invalid");

    ProposalLimits limits;
    // The target id is set only when the fact was actually found, so a proposed id that no longer
    // exists is never offered for removal or update.
    if (target) limits.target_fact_id = issue.proposed_fact_id;
    if (pair) {
        limits.survivor_id = pair->survivor_id;
        limits.duplicate_id = pair->duplicate_id;
    }
    IssueSuggestion suggestion{answer->explanation, answer->limitations, derive_proposal(*answer, limits), false};
    // A failed save fails the whole call, even though a suggestion was produced.
    BV_TRY_STATUS(issues::save_issue_suggestion(conn, issue.key, issue.fingerprint, model,
                                                write_issue_suggestion_json(suggestion)));
    return suggestion;
}

}  // namespace brevanty::ai
