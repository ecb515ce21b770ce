// The short names of Italy's comuni. Its contract heads place_match_comuni.cpp.
#pragma once

#include "core/result.h"
#include "places/gazetteer.h"
#include "places/place_match_common.h"
#include "places/place_match_whereabouts.h"
#include "places/place_reading.h"

namespace brevanty::place_match {

// The answer with a first part read as the short name of the comuni an Italian area a later part names
// holds, where it names one; the answer as it was otherwise.
Result<MatchSet> comuni_of_short_name(GazetteerConnection& gazetteer, Whereabouts& whereabouts,
                                      const PlaceReading& reading, MatchSet set);

}  // namespace brevanty::place_match
