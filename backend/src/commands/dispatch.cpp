#include "commands/dispatch.h"

#include <fmt/format.h>

namespace brevanty::commands {

std::string command_not_found(std::string_view name) {
    return fmt::format("Command {} not found", name);
}

// No command is wired yet; every name is refused by the caller.
bool invoke_handler(std::shared_ptr<const AppState>, Call) {
    return false;
}

}  // namespace brevanty::commands
