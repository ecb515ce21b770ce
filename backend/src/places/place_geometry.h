// The geometry the matching needs: where a town lies beside the towns of a county, and how far
// apart two places are.
#pragma once

#include <vector>

#include "places/gazetteer.h"

namespace brevanty {

// Where a town lies beside the towns of a county: inside them or at their edge, near, or far.
enum class Beside { Inside, Near, Far };

// The county's towns stand for its area: a town inside their hull or within a short way of it lies
// in the county (an independent city it surrounds, a town on its border); one a little farther off
// lies near it.
Beside beside(const PlacePoint& town, const std::vector<PlacePoint>& county_towns);

// How far in km a point lies outside the hull of the towns: 0 inside it, and the distance to the
// nearest town when there are fewer than three.
double km_outside(const PlacePoint& point, const std::vector<PlacePoint>& towns);

// The distance in km between two places along the earth's surface.
double km_between(const GazetteerPlace& a, const GazetteerPlace& b);
double km_between(const PlacePoint& a, const PlacePoint& b);

}  // namespace brevanty
