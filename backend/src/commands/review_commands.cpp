// The commands of the data-quality review.
#include "commands/handlers.h"
#include "issues/issues.h"

namespace brevanty::commands {

Result<BlockingJob> list_issues(const Invocation& call) {
    using DetectInTree = Result<std::vector<issues::Issue>> (*)(const std::filesystem::path&, std::string_view);
    return store_job<std::string>(call, static_cast<DetectInTree>(issues::detect_issues), "treeId");
}

}  // namespace brevanty::commands
