// The local model's explanations of review issues and its fix suggestions (cached per issue
// fingerprint and model). Every answer is validated before use; the model never picks the fact
// to change or the people to merge.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/model_server.h"
#include "ai/records.h"
#include "core/json.h"
#include "core/result.h"
#include "db/payloads.h"
#include "db/records.h"

namespace brevanty::ai {

// The issue fields a prompt is made of.
struct IssueText {
    std::string title;
    std::vector<std::string> evidence;
    std::string explanation;
};

std::string explanation_user_prompt(const IssueText& issue);
json::Value explanation_schema();

// Detects afresh, finds the issue, asks the model; stores nothing.
Result<IssueExplanation> request_issue_explanation(const std::filesystem::path& data_dir, const ModelServer& server,
                                                   std::string_view tree_id, std::string_view key,
                                                   std::string_view model);

std::string default_target_fact_text();
std::string default_merge_candidate_text();
std::string describe_target_fact(const Fact& fact);
std::string describe_merge_candidate(std::string_view survivor_id, std::string_view duplicate_id);
std::string format_suggestion_prompt(const IssueText& issue, std::string_view target_text, std::string_view merge_text);
json::Value suggestion_schema();

// What the review allows the model to propose for one issue.
struct ProposalLimits {
    std::optional<std::string> target_fact_id;  // the issue's proposed fact, when it was found
    std::optional<std::string> survivor_id;     // the merge candidate, when the issue has one
    std::optional<std::string> duplicate_id;
};

// The proposal the model's answer may give, by the fixed rules; none when no rule applies.
std::optional<ResolutionInput> derive_proposal(const ModelSuggestion& answer, const ProposalLimits& limits);

// The stored suggestion for the issue's current fingerprint and the model, or a new one from
// the model, validated and stored.
Result<IssueSuggestion> load_or_request_issue_suggestion(const std::filesystem::path& data_dir,
                                                         const ModelServer& server, std::string_view tree_id,
                                                         std::string_view key, std::string_view model);

}  // namespace brevanty::ai
