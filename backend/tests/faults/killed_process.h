// A call run in another process that is stopped dead (SIGKILL) at a named moment of its work, as
// a crash or a power cut would stop it: this test program started again with the moment and the
// call in its environment. The process kills itself when the moment is reached, so where it stops
// is certain and no timing decides it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brevanty::faults {

struct KillOutcome {
    bool killed = false;  // the call reached the moment and the process died there
    std::string output;   // what the process wrote (its answer when it was not killed)
};

// Runs `command` with `args_json` on the data folder in another process, to be killed at `point`.
KillOutcome run_killed_at(const std::filesystem::path& data_dir, std::string_view point, const std::string& command,
                          const std::string& args_json);

}  // namespace brevanty::faults
