// The commands of the places subsystem.
#include "commands/handlers.h"
#include "places/gazetteer.h"

namespace brevanty::commands {

Result<std::string> search_gazetteer(const Invocation& call) {
    auto gazetteer = BV_TRY(call.gazetteer());
    auto query = BV_TRY(call.arg<std::string>("query"));
    return written(search_gazetteer_places(gazetteer, query));
}

}  // namespace brevanty::commands
