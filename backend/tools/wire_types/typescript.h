// The page's TypeScript modules of the wire contract, written from its model.
#pragma once

#include <string>

#include "wire_types/model.h"

namespace brevanty::wire {

// The types module: the word sets, the records (the form a record takes depends on whether the
// page sends it: the keys a reader lets it leave out are optional there), and `Commands`, the
// arguments and the answer of every command.
std::string typescript_types(const Model& model);

// The shapes module: each record as the back end writes it and each command's answer, as data,
// for a run-time check of real answers.
std::string typescript_shapes(const Model& model);

}  // namespace brevanty::wire
