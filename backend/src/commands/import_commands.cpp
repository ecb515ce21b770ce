// The commands of GEDCOM import and tree archives.
#include "commands/handlers.h"
#include "gedcom/gedcom.h"

namespace brevanty::commands {

Result<BlockingJob> preview_gedcom(const Invocation& call) {
    auto path = BV_TRY(call.arg<std::string>("path"));
    return blocking_job([path = std::move(path)] { return preview_gedcom_file(path); });
}

}  // namespace brevanty::commands
