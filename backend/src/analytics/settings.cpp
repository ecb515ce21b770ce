// The build-time settings; only this file sees the build's values, so changing them rebuilds
// nothing else.
#include "analytics/analytics.h"

#ifndef BREVANTY_ANALYTICS_HOST
#define BREVANTY_ANALYTICS_HOST ""
#endif
#ifndef BREVANTY_ANALYTICS_PROJECT_KEY
#define BREVANTY_ANALYTICS_PROJECT_KEY ""
#endif

namespace brevanty::analytics {

AnalyticsSettings built_in_analytics_settings() {
    return AnalyticsSettings{BREVANTY_ANALYTICS_HOST, BREVANTY_ANALYTICS_PROJECT_KEY, std::nullopt};
}

}  // namespace brevanty::analytics
