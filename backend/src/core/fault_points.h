// Named moments inside operations that must survive the process ending at any instant (a tree
// half created, a backup half written). The fault tests stop a process dead at one of them and
// look at what the next start finds. Nothing happens at a point unless a test set a handler.
#pragma once

#include <string_view>

namespace brevanty::fault_points {

using Handler = void (*)(std::string_view point);

// Installs the handler called at every point reached, in any thread; none removes it.
void set_handler(Handler handler);

// Called by the operations at each of their named moments.
void reach(std::string_view point);

}  // namespace brevanty::fault_points
