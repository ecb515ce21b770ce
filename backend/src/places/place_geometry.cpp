/*
 * Measures how far a point lies from the area a set of towns spans, and the great-circle distance
 * between two points. km_outside projects the towns into a flat km plane centred on the point,
 * takes their convex hull and tests the origin against each edge; beside grades that distance.
 * km_between is the haversine formula on a 6371 km sphere.
 */
#include "places/place_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brevanty {

namespace {

// The thresholds beside uses: up to 2 km outside the hull still counts as inside, and up to 30 km
// counts as near.
constexpr double county_edge_km = 2;
constexpr double county_near_km = 30;

struct Point {
    double x = 0;
    double y = 0;
};

// Twice the signed area of o, a, b: positive when o→a→b turns counter-clockwise, and zero when the
// three lie on a line.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise, of the points.
std::vector<Point> hull_of(std::vector<Point> points) {
    std::ranges::sort(points, [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (points.size() < 3) return points;
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// The distance from the origin to the segment a-b.
double distance_to(Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = dx * dx + dy * dy;
    // Example: a = (1,−1), b = (1,1) gives t = 0.5 and the nearest point (1,0), at distance 1; a
    // zero-length segment uses a.
    double t = length > 0 ? std::clamp(-(a.x * dx + a.y * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx, a.y + t * dy);
}

}  // namespace

double km_outside(const PlacePoint& point, const std::vector<PlacePoint>& towns) {
    if (towns.empty()) return std::numeric_limits<double>::max();
    constexpr double radians = std::numbers::pi / 180;
    double kx = 111.32 * std::cos(point.latitude * radians), ky = 110.57;  // km a degree, here
    std::vector<Point> points;
    for (const auto& town : towns)
        points.push_back(
            {std::remainder(town.longitude - point.longitude, 360.0) * kx, (town.latitude - point.latitude) * ky});
    auto hull = hull_of(std::move(points));
    bool inside = hull.size() >= 3;
    double distance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        // The hull runs counter-clockwise, so the origin is inside only when it is left of, or on,
        // every edge.
        inside = inside && cross(a, b, Point{}) >= 0;
        distance = std::min(distance, distance_to(a, b));
    }
    return inside ? 0 : distance;
}

Beside beside(const PlacePoint& town, const std::vector<PlacePoint>& county_towns) {
    auto distance = km_outside(town, county_towns);
    if (distance <= county_edge_km) return Beside::Inside;
    return distance <= county_near_km ? Beside::Near : Beside::Far;
}

double km_between(const PlacePoint& a, const PlacePoint& b) {
    constexpr double radians = std::numbers::pi / 180;
    double dlat = (b.latitude - a.latitude) * radians, dlon = (b.longitude - a.longitude) * radians;
    double h = std::sin(dlat / 2) * std::sin(dlat / 2) + std::cos(a.latitude * radians) *
                                                             std::cos(b.latitude * radians) * std::sin(dlon / 2) *
                                                             std::sin(dlon / 2);
    // min guards against rounding pushing sqrt(h) above 1 near antipodes, where asin would give
    // NaN.
    return 2 * 6371 * std::asin(std::min(1.0, std::sqrt(h)));
}

double km_between(const GazetteerPlace& a, const GazetteerPlace& b) {
    return km_between(PlacePoint{a.latitude, a.longitude}, PlacePoint{b.latitude, b.longitude});
}

}  // namespace brevanty
