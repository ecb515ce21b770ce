// The command bridge's decoding of one page call: the call text, the dialog options, and each
// command's state look-up and argument decoding through the command table. An asynchronous
// command's job is decoded but never run. A synchronous command runs whole, against a scratch
// store that is laid anew now and then so that what the calls create does not pile up.
#include <cstdlib>
#include <memory>

#include "app/page_bridge.h"
#include "commands/dispatch.h"
#include "commands/handlers.h"
#include "db/store.h"
#include "fuzz_support.h"

using namespace brevanty;

namespace {

class IgnoringResponder final : public commands::Responder {
public:
    void resolve(std::string) override {}
    void reject(std::string) override {}
    void send_channel(uint64_t, std::string) override {}
};

std::shared_ptr<const commands::AppState> fresh_state() {
    const std::filesystem::path store = fuzz::scratch_folder() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(store, ignored);
    auto ready = db::init_store(store);
    if (!ready) std::abort();
    auto state = std::make_shared<commands::AppState>();
    state->store = commands::StoreState{*ready};
    state->gazetteer = commands::GazetteerState{fuzz::scratch_folder() / "no-gazetteer.sqlite"};
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::shared_ptr<const commands::AppState> state;
    static unsigned calls = 0;
    if (!state || ++calls % 1000 == 0) state = fresh_state();
    static const auto responder = std::make_shared<IgnoringResponder>();

    auto call = app::parse_page_call(fuzz::as_text(data, size));
    if (!call) return 0;
    if (app::is_dialog_command(call->command)) {
        (void)app::read_dialog_request(call->command, call->args);
        return 0;
    }
    auto handlers = commands::find_command_handlers(call->command);
    if (!handlers) return 0;
    commands::Invocation invocation(state, commands::Call{call->command, std::move(call->args), responder});
    if (handlers->sync != nullptr) (void)handlers->sync(invocation);
    else (void)handlers->blocking(invocation);
    return 0;
}
