// The commands of the data-quality review.
#include "commands/handlers.h"
#include "issues/actions.h"
#include "issues/issues.h"

namespace brevanty::commands {

Result<BlockingJob> list_issues(const Invocation& call) {
    return store_job<std::string>(
        call,
        [](const std::filesystem::path& store, const std::string& tree_id) -> Result<JsonText> {
            return JsonText{BV_TRY(issues::write_issue_list(store, tree_id))};
        },
        "treeId");
}

Result<std::string> dismiss_issue(const Invocation& call) {
    return store_call<std::string, std::string, std::string>(call, issues::dismiss_issue, "treeId", "key",
                                                             "fingerprint");
}

Result<std::string> mark_issue_reviewed(const Invocation& call) {
    return store_call<std::string, std::string, std::string>(call, issues::mark_issue_reviewed, "treeId", "key",
                                                             "fingerprint");
}

Result<std::string> mark_disconnected_group_intentional(const Invocation& call) {
    return store_call<std::string, std::vector<std::string>>(call, issues::store_intentional_disconnected_group,
                                                             "treeId", "memberIds");
}

Result<std::string> reopen_disconnected_group(const Invocation& call) {
    return store_call<std::string, std::vector<std::string>>(call, issues::unmark_disconnected_group, "treeId",
                                                             "memberIds");
}

Result<BlockingJob> list_intentional_disconnected_groups(const Invocation& call) {
    return store_job<std::string>(call, issues::list_intentional_group_fingerprints, "treeId");
}

Result<std::string> approve_issue(const Invocation& call) {
    return store_call<std::string, std::string, int64_t>(call, issues::approve_issue, "treeId", "key",
                                                         "expectedRevision");
}

Result<BlockingJob> apply_issue_resolution(const Invocation& call) {
    return store_job<std::string, std::string, int64_t, ResolutionInput>(
        call, issues::apply_issue_resolution_blocking, "treeId", "key", "expectedRevision", "resolution");
}

Result<BlockingJob> resolve_birthplace_conflict(const Invocation& call) {
    return store_job<std::string, std::string, int64_t, BirthplaceResolutionInput>(
        call, issues::resolve_birthplace_conflict_blocking, "treeId", "key", "expectedRevision", "resolution");
}

}  // namespace brevanty::commands
