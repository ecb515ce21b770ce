// Automation mode only: a call that sends numbered progress messages through a page channel on
// the command layer's own asynchronous road (decoded on a worker, sent from a blocking-pool
// thread, answered from the worker), so the end-to-end tests can watch channel messages keep
// their order and arrive before the answer without depending on any one command's work.

#include <fmt/format.h>

#include "commands/road.h"
#include "shell/shell.h"

namespace brevanty::shell {

namespace {

Result<commands::BlockingJob> decode_progress_probe(const commands::Invocation& call) {
    auto channel = BV_TRY(call.channel("onProgress"));
    auto count = BV_TRY(call.arg<uint32_t>("count"));
    return commands::blocking_job([channel = std::move(channel), count]() -> Result<uint32_t> {
        for (uint32_t i = 1; i <= count; ++i) channel.send(fmt::format(R"({{"completed":{},"total":{}}})", i, count));
        return count;
    });
}

}  // namespace

void run_progress_probe(std::shared_ptr<const commands::AppState> state, commands::Call call) {
    commands::start_blocking_task(commands::Invocation(std::move(state), std::move(call)), decode_progress_probe);
}

}  // namespace brevanty::shell
