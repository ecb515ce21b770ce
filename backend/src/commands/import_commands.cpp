// The commands of GEDCOM import and tree archives.
#include "archive/archive.h"
#include "commands/handlers.h"
#include "gedcom/gedcom.h"

namespace brevanty::commands {

Result<BlockingJob> preview_gedcom(const Invocation& call) {
    auto path = BV_TRY(call.arg<std::string>("path"));
    return blocking_job([path = std::move(path)] { return preview_gedcom_file(path); });
}

Result<BlockingJob> backup_tree(const Invocation& call) {
    return store_job<std::string, std::string>(call, archive::backup_tree_blocking, "treeId", "path");
}

Result<BlockingJob> restore_tree(const Invocation& call) {
    return store_job<std::string>(call, archive::restore_tree_blocking, "path");
}

}  // namespace brevanty::commands
