/*
 * Guards the two actions a user can take on a link: promoting a person-profile hit into a tree,
 * and opening an address in the browser. Both run the text through parse_link first, then check
 * the https scheme and the host against a fixed domain list before anything is written or
 * launched. Promotion does its inserts and its change-log entry inside one transaction, and the
 * commit is reached only after every step has succeeded.
 */
#include "research/links.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/ids.h"
#include "db/change_log.h"
#include "db/tree_db.h"
#include "net/url.h"
#include "research/catalog.h"

namespace brevanty::research {
namespace {

constexpr std::string_view kHttps = "https";

namespace message {
constexpr std::string_view unsupported_source = "Unsupported source";
constexpr std::string_view not_a_profile = "This is a record lead, not a person profile";
constexpr std::string_view invalid_evidence_link = "Invalid evidence link";
constexpr std::string_view evidence_mismatch = "Evidence link does not match its source";
constexpr std::string_view invalid_source_url = "Invalid source URL";
constexpr std::string_view not_approved = "Source URL is not approved for opening";
}  // namespace message

// Pairs each promotable source id with the one domain its links may point to. A source missing
// here cannot be promoted, even one whose addresses kOpenableDomains allows.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kEvidenceDomains = {{
    {source_id::wikitree, domain::wikitree},
    {source_id::wikidata, domain::wikidata},
    {source_id::chronicling_america, domain::library_of_congress},
    {source_id::europeana, domain::europeana},
}};

// Sites whose https addresses may be opened even when the address is not a catalog documentation
// address; the list is wider than kEvidenceDomains.
constexpr std::array<std::string_view, 6> kOpenableDomains = {
    domain::wikitree,  domain::wikidata,   domain::library_of_congress,
    domain::europeana, domain::findagrave, domain::familysearch,
};

// An absolute URL with a host, read the way a browser reads a web link: surrounding blanks and
// control characters dropped, tabs and line breaks inside removed, a backslash taken as a slash.
// Reading it any other way would let a link pass the host check and then open another site.
std::optional<net::UrlParts> parse_link(std::string_view text) {
    // Every byte up to and including space counts as blank, so a leading NUL or form feed is
    // dropped as well as a space.
    auto outside = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && outside(text.front())) text.remove_prefix(1);
    while (!text.empty() && outside(text.back())) text.remove_suffix(1);
    std::string cleaned;
    for (char c : text) {
        // Only tab, CR and LF are removed from the middle; any other inner control byte stays and
        // is left to the URL parser.
        if (c == '\t' || c == '\n' || c == '\r') continue;
        cleaned.push_back(c == '\\' ? '/' : c);
    }
    auto parts = net::parse_absolute_url(cleaned);
    if (!parts || parts->host.empty()) return std::nullopt;
    // Only ASCII letters are lowered, byte by byte, so the scheme and host compare exactly with
    // the lowercase constants; other bytes stay as they are.
    auto lower = [](std::string& s) {
        std::ranges::transform(s, s.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    };
    lower(parts->scheme);
    lower(parts->host);
    return parts;
}

}  // namespace

Result<std::string> promote_candidate(const std::filesystem::path& data_dir, std::string_view tree_id,
                                      const ResultItem& hit) {
    // The hit's source picks the one domain its link must be on. The type check and the link
    // checks follow, and the first check that fails decides the message.
    auto evidence =
        std::ranges::find(kEvidenceDomains, hit.source_id, &std::pair<std::string_view, std::string_view>::first);
    if (evidence == kEvidenceDomains.end()) return fail(std::string(message::unsupported_source));
    if (hit.record_type != record_type::tree_profile && hit.record_type != record_type::knowledge_profile)
        return fail(std::string(message::not_a_profile));
    auto link = parse_link(hit.url);
    if (!link) return fail(std::string(message::invalid_evidence_link));
    // An http link, or a link on another host, is refused even when it comes from a supported
    // source, because the link must match the source the hit claims.
    if (link->scheme != kHttps || !host_is_on_domain(link->host, evidence->second))
        return fail(std::string(message::evidence_mismatch));

    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    auto tx = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    std::string person_id = new_record_id();
    std::string source_id = new_record_id();
    std::string notes = "Research candidate from " + hit.source_id + ". Unverified.";
    BV_TRY(conn.execute("INSERT INTO people(id,name,notes,living_status) VALUES(?1,?2,?3,'unknown')", person_id,
                        hit.title, notes));
    // The link is stored as the hit gave it: it is the citation, not something opened here.
    BV_TRY(conn.execute("INSERT INTO sources(id,title,url,citation,notes) VALUES(?1,?2,?3,?4,?5)", source_id, hit.title,
                        hit.url, hit.source_citation, hit.description));
    // A hit with neither a date nor a place gets no fact. A hit with either gets a birth fact,
    // with any empty part stored as an empty text, tied to the new source through source_id.
    if (!hit.date.empty() || !hit.place.empty()) {
        BV_TRY(
            conn.execute("INSERT INTO facts(id,person_id,kind,date_text,place,detail,provenance,source_id) "
                         "VALUES(?1,?2,'birth',?3,?4,'Unverified research lead',?5,?6)",
                         new_record_id(), person_id, hit.date, hit.place, hit.source_id, source_id));
    }
    // The change-log entry is written inside the same transaction, so it commits together with the
    // rows it describes.
    BV_TRY(db::record_change(conn, db::change_summary::promoted_research_candidate, db::change_kind::research,
                             {db::make_person_change_subject(person_id, hit.title)}));
    BV_TRY_STATUS(tx.commit());
    return person_id;
}

Status open_external(std::string_view address, const UrlLauncher& launch) {
    auto link = parse_link(address);
    if (!link) return fail(std::string(message::invalid_source_url));
    if (link->scheme != kHttps) return fail(std::string(message::not_approved));
    const auto& catalog = research_source_catalog();
    // A documentation address matches only as the exact raw text given, before any cleaning. Such
    // an address skips the domain list but still had to pass the https check above.
    bool documented = std::ranges::find(catalog, address, &ResearchSource::documentation) != catalog.end();
    bool on_approved_site = std::ranges::any_of(
        kOpenableDomains, [&](std::string_view domain) { return host_is_on_domain(link->host, domain); });
    if (!documented && !on_approved_site) return fail(std::string(message::not_approved));
    // The browser gets the address as parsed and checked, never the page's raw text.
    return launch(link->url);
}

}  // namespace brevanty::research
