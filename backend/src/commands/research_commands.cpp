// The research commands: the source catalog, the search, promoting a hit and opening a link.
#include <string>

#include "commands/handlers.h"
#include "research/catalog.h"
#include "research/links.h"
#include "research/search.h"

namespace brevanty::commands {
namespace {

// The record arguments of the research commands have readers of their own, which word the
// whole refusal themselves.
template <typename Read>
auto record_arg(const Invocation& call, std::string_view key, Read read) -> decltype(read(json::Value{}, "", "")) {
    // The argument is first taken as a raw JSON value, so a missing key or a raw-bytes body is
    // refused with the bridge's usual text. Only then does the record's own reader see the value,
    // the command and the key, which it needs to word its refusal.
    auto value = BV_TRY(call.arg<json::Value>(key));
    return read(value, call.command(), key);
}

}  // namespace

// Needs no state and no arguments, so no call can be refused. Each catalog entry is written in
// catalog order into one JSON array.
Result<std::string> source_registry(const Invocation&) {
    json::Writer out;
    out.begin_array();
    for (const auto& source : research::research_source_catalog()) json::write(out, source);
    out.end_array();
    return std::move(out).take();
}

// The store, tree id and query are decoded in this order, so the first refusal is the one answered
// and no job starts. All of them, and the copied services, are moved into the job, which owns
// them.
Result<BlockingJob> research_search(const Invocation& call) {
    auto store = BV_TRY(call.store());
    auto tree_id = BV_TRY(call.arg<std::string>(contract::research_search.key<0>()));
    auto query = BV_TRY(record_arg(call, contract::research_search.key<1>(), research::read_research_query_value));
    research::ResearchServices services = call.research_services();
    return blocking_job(
        [store = std::move(store), tree_id = std::move(tree_id), query = std::move(query),
         services = std::move(services)] { return research::research_search(store, tree_id, query, services); });
}

Result<std::string> promote_candidate(const Invocation& call) {
    auto store = BV_TRY(call.store());
    auto tree_id = BV_TRY(call.arg<std::string>(contract::promote_candidate.key<0>()));
    auto hit = BV_TRY(record_arg(call, contract::promote_candidate.key<1>(), research::read_result_item_value));
    return written(research::promote_candidate(store, tree_id, hit));
}

// The opener is looked up inside the callback, so a missing opener turns into that callback's
// failed Status rather than a refusal before research::open_external runs.
Result<std::string> open_external(const Invocation& call) {
    auto [address] = BV_TRY(decode_all(call, contract::open_external));
    return written(research::open_external(address, [&](const std::string& url) -> Status {
        auto opener = BV_TRY(call.url_opener());
        return opener->open_url(url);
    }));
}

}  // namespace brevanty::commands
