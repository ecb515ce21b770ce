// The handlers of the command table, one per wired command, grouped by the subsystem they reach.
// A synchronous handler runs on the main thread and gives back the answer; a blocking decoder
// runs on a worker and gives back the job of its command (commands/road.h).
#pragma once

#include <string>

#include "commands/invocation.h"
#include "commands/road.h"

namespace brevanty::commands {

using SyncHandler = Result<std::string> (*)(const Invocation&);

}  // namespace brevanty::commands
