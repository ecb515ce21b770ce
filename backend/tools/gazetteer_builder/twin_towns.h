// Towns the data lists twice: two rows of one name, country, region and county a few kilometres
// apart are one town (Borgarnes, as the seat of its region and again as a village).
#pragma once

#include <vector>

#include "sources.h"

namespace gazetteer_builder {

// Within this distance two towns of one name and one county are one.
constexpr double same_town_km = 5;

// The towns in their order, each town once: of twins, the one the data ranks higher (a capital or
// seat before a village, then the one of more people, then the older row) is kept with its id and
// takes the other's names.
std::vector<LocalityRecord> each_town_once(std::vector<LocalityRecord> towns);

}  // namespace gazetteer_builder
