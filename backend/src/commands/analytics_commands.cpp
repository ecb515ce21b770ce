// The commands of usage analytics: all three answer on the main thread; an event's send runs in
// the background and never reaches the page.
#include "analytics/analytics.h"
#include "commands/handlers.h"

namespace brevanty::commands {

Result<std::string> analytics_status(const Invocation& call) {
    auto store = BV_TRY(call.store());
    return json::to_json(analytics::read_analytics_status(store, call.analytics_settings()));
}

Result<std::string> set_analytics_consent(const Invocation& call) {
    auto store = BV_TRY(call.store());
    auto [consented] = BV_TRY(decode_all(call, contract::set_analytics_consent));
    return written(analytics::store_analytics_consent(store, consented, call.analytics_settings()));
}

Result<std::string> track_analytics_event(const Invocation& call) {
    auto store = BV_TRY(call.store());
    auto [event] = BV_TRY(decode_all(call, contract::track_analytics_event));
    // With every slot taken by sends still running the event is dropped, never queued.
    if (auto slot = analytics::SendSlot::acquire()) {
        start_background_job(
            [slot = std::move(*slot), store = std::move(store), event = event, settings = call.analytics_settings()] {
                analytics::send_analytics_event(store, event, settings);
            });
    }
    return std::string("null");
}

}  // namespace brevanty::commands
