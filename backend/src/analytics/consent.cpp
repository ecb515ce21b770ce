/*
 * Decides whether analytics may be sent, by forming the capture endpoint from build settings and
 * by keeping the consent and installation id as catalog meta values. analytics_endpoint reads no
 * storage. read_consented_installation_id and read_analytics_status read the consent value, and
 * store_analytics_consent writes both keys and then answers through read_analytics_status.
 */
#include "analytics/analytics.h"

#include "core/ids.h"
#include "core/text.h"
#include "db/store.h"
#include "net/url.h"

namespace brevanty::analytics {
namespace {

constexpr std::string_view capture_path = "i/v0/e/";

}  // namespace

std::optional<AnalyticsEndpoint> analytics_endpoint(const AnalyticsSettings& settings) {
    std::string host = trim(settings.capture_host);
    std::string key = trim(settings.project_key);
    if (host.empty() || key.empty()) return std::nullopt;
    auto parsed = net::parse_absolute_url(host);
    if (!parsed || parsed->scheme != "https" || parsed->host.empty() || parsed->has_query || parsed->has_fragment)
        return std::nullopt;
    // The capture path is resolved against the parsed host URL by net::resolve_relative_path.
    auto url = net::resolve_relative_path(parsed->url, capture_path);
    if (!url) return std::nullopt;
    return AnalyticsEndpoint{std::move(*url), std::move(key)};
}

Result<std::optional<std::string>> read_consented_installation_id(const std::filesystem::path& data_dir) {
    auto consent = BV_TRY(db::read_catalog_meta_value(data_dir, consent_key));
    // Any value other than exactly "yes", including the empty text a no stores or a missing row,
    // returns none without reading the id.
    if (consent != consent_yes) return std::optional<std::string>{};
    return db::read_catalog_meta_value(data_dir, installation_id_key);
}

AnalyticsStatus read_analytics_status(const std::filesystem::path& data_dir, const AnalyticsSettings& settings) {
    auto consent = db::read_catalog_meta_value(data_dir, consent_key);
    // A failed catalog read counts as not consented; availability depends only on the settings.
    return AnalyticsStatus{analytics_endpoint(settings).has_value(), consent && *consent == consent_yes};
}

Result<AnalyticsStatus> store_analytics_consent(const std::filesystem::path& data_dir, bool consented,
                                                const AnalyticsSettings& settings) {
    // Each statement commits by itself: a yes that fails halfway leaves "yes" without an id,
    // which sends nothing until the next answer mends it.
    db::Connection catalog = BV_TRY(db::open_catalog(data_dir));
    if (consented) {
        BV_TRY_STATUS(db::write_catalog_meta_value(catalog, consent_key, consent_yes));
        // A second yes keeps the first id.
        BV_TRY(db::insert_catalog_meta_value(catalog, installation_id_key, new_record_id()));
    } else {
        BV_TRY_STATUS(db::write_catalog_meta_value(catalog, consent_key, ""));
        BV_TRY_STATUS(db::delete_catalog_meta_value(catalog, installation_id_key));
    }
    return read_analytics_status(data_dir, settings);
}

}  // namespace brevanty::analytics
