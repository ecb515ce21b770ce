// The commands of the data-quality review.
#include "commands/handlers.h"
#include "issues/issues.h"

namespace brevanty::commands {

Result<BlockingJob> list_issues(const Invocation& call) {
    return store_job<std::string>(call, issues::detect_issues, "treeId");
}

}  // namespace brevanty::commands
