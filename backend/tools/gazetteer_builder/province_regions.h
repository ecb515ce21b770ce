// The names of regions that Natural Earth gives only to the provinces within them: its features of
// Italy are provinces, each naming the region it lies in ("Sicily", "Sicilia"), while the data's
// regions are the regions themselves.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "sources.h"

namespace gazetteer_builder {

// For each region of the data (an admin1 code, "IT.15") that exactly one group of features of one
// region name lies in, wholly: the group's region name and the other names every feature of the group
// gives, but for those another feature also bears (the Ligurian provinces carry Lazio's "Latium"), and
// for those that, being no region name of the group, are the name of a town of another country
// ("Campanha", a town of Brazil, for Campania), so that no name of a distant language takes a text
// from a town. A feature lies in the region of the town nearest its label point; features that the
// data's regions already join by code are left to that join.
std::unordered_map<std::string, std::vector<std::string>> region_names_from_provinces(
    const std::vector<RegionFeature>& features, const std::vector<LocalityRecord>& localities,
    const std::vector<AdminName>& regions);

}  // namespace gazetteer_builder
