// The commands of the data-quality review.
#include "commands/handlers.h"
#include "issues/actions.h"
#include "issues/issues.h"

namespace brevanty::commands {

// The issue list is written as JSON by the issues layer and wrapped in JsonText so the job hands
// that text on unchanged.
Result<BlockingJob> list_issues(const Invocation& call) {
    return store_job(call, contract::list_issues,
                     [](const std::filesystem::path& store, const std::string& tree_id) -> Result<JsonText> {
                         return JsonText{BV_TRY(issues::write_issue_list(store, tree_id))};
                     });
}

// Dismissing and marking reviewed return their answer text from the handler itself, with no job.
Result<std::string> dismiss_issue(const Invocation& call) {
    return store_call(call, contract::dismiss_issue, issues::dismiss_issue);
}

Result<std::string> mark_issue_reviewed(const Invocation& call) {
    return store_call(call, contract::mark_issue_reviewed, issues::mark_issue_reviewed);
}

// The intentional mark and its reopening are a pair over the same disconnected group, both
// answered directly.
Result<std::string> mark_disconnected_group_intentional(const Invocation& call) {
    return store_call(call, contract::mark_disconnected_group_intentional,
                      issues::store_intentional_disconnected_group);
}

Result<std::string> reopen_disconnected_group(const Invocation& call) {
    return store_call(call, contract::reopen_disconnected_group, issues::unmark_disconnected_group);
}

Result<BlockingJob> list_intentional_disconnected_groups(const Invocation& call) {
    return store_job(call, contract::list_intentional_disconnected_groups, issues::list_intentional_group_fingerprints);
}

Result<std::string> approve_issue(const Invocation& call) {
    return store_call(call, contract::approve_issue, issues::approve_issue);
}

// Applying a resolution and resolving a birthplace conflict hand their work to the blocking
// services as jobs; their results are written to JSON after the work ends.
Result<BlockingJob> apply_issue_resolution(const Invocation& call) {
    return store_job(call, contract::apply_issue_resolution, issues::apply_issue_resolution_blocking);
}

Result<BlockingJob> resolve_birthplace_conflict(const Invocation& call) {
    return store_job(call, contract::resolve_birthplace_conflict, issues::resolve_birthplace_conflict_blocking);
}

}  // namespace brevanty::commands
