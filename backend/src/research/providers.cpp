/*
 * Sends a research query to up to four public web services and turns their JSON replies into hits.
 * A fixed table of Provider entries gives, for each service, the ResearchClient member to use, the
 * endpoint and parameters, where the hit list lies in the reply, and which converter makes a hit
 * from each element. run_provider_searches fetches on separate threads, then reads each body on
 * the calling thread in the order the fetches end, through json::read_list and a HitCollector.
 * read_provider_reply does the same reading on a body it is given.
 */
#include "research/providers.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <future>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "core/clock.h"
#include "core/json_list.h"
#include "core/text.h"
#include "net/status_text.h"
#include "research/evidence.h"

namespace brevanty::research {
namespace {

using net::QueryParam;
using Params = std::vector<QueryParam>;
using State = ProviderOutcome::State;

namespace label {
constexpr std::string_view wikitree = "WikiTree";
constexpr std::string_view wikidata = "Wikidata";
constexpr std::string_view chronicling_america = "Chronicling America";
constexpr std::string_view europeana = "Europeana";
}  // namespace label

namespace message {
constexpr std::string_view no_wikitree_matches = "WikiTree returned no usable matches";
constexpr std::string_view enter_europeana_key = "Enter your Europeana API key";
}  // namespace message

// The services' own pages, where a hit's link leads (not where the searches go).
constexpr std::string_view kWikiTreePages = "https://www.wikitree.com/wiki/";
constexpr std::string_view kWikidataPages = "https://www.wikidata.org/wiki/";
constexpr std::string_view kEuropeanaPages = "https://www.europeana.eu/en/item";

constexpr std::string_view kWikiTreeFields =
    "Id,Name,FirstName,LastNameAtBirth,BirthDate,DeathDate,BirthLocation,DeathLocation,IsLiving";
constexpr std::string_view kWikiTreeAppId = "MhkqgdudLdcqcodx";
constexpr std::string_view kHitLimit = "20";

// The first element of a member whose value is a non-empty array starting with a string.
const std::string* first_text(const json::Value& object, std::string_view key) {
    const json::Value* value = object.find(key);
    if (value == nullptr || !value->is_array() || value->array.empty() || !value->array.front().is_string())
        return nullptr;
    return &value->array.front().string;
}

std::string text_or(const std::string* text, std::string_view fallback) {
    return text != nullptr ? *text : std::string(fallback);
}

// Every hit starts at low confidence and is stamped with the time it was converted; wikitree_item
// may raise the confidence afterwards.
ResultItem new_hit(std::string_view source, std::string_view type, std::string_view evidence) {
    ResultItem hit;
    hit.source_id = source;
    hit.record_type = type;
    hit.evidence_class = evidence;
    hit.confidence = confidence::low;
    hit.accessed_at = now_rfc3339();
    return hit;
}

bool asked_for(const Query& query, std::string_view id) {
    for (const auto& source : query.sources)
        if (source == id) return true;
    return false;
}

// A reply list far longer than the 20 hits asked for answers no request of ours: past this many
// usable elements the provider fails instead of holding them all.
constexpr std::size_t kMaxHitsPerReply = 1000;
constexpr std::string_view kTooManyHits = "the reply lists more than 1000 results";

// The last word of the name is the surname, and all earlier words, joined by single spaces, are
// the first names. "Mary Ann Smith" gives FirstName "Mary Ann" and LastName "Smith"; a one-word
// name gives an empty FirstName; an empty name leaves both empty.
Params wikitree_params(const Query& query) {
    auto words = split_words(query.name);
    std::string first_names;
    // Writing i + 1 < size avoids the unsigned wrap that size() - 1 would give when there are no
    // words.
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (i > 0) first_names.push_back(' ');
        first_names.append(words[i]);
    }
    Params params = {
        {"action", "searchPerson"},
        {"FirstName", first_names},
        {"LastName", words.empty() ? std::string() : std::string(words.back())},
        {"fields", std::string(kWikiTreeFields)},
        {"limit", std::string(kHitLimit)},
        {"appId", std::string(kWikiTreeAppId)},
    };
    if (query.birth_year) {
        // A known year is sent as year-00-00 with dateSpread 10, so 1850 goes as "1850-00-00". The
        // tighter check of 2 years happens later, in wikitree_confidence.
        params.emplace_back("BirthDate", fmt::format("{}-00-00", *query.birth_year));
        params.emplace_back("dateSpread", "10");
    }
    // A blank place is left out altogether rather than sent as an empty location.
    if (query.place && !is_blank(*query.place)) params.emplace_back("BirthLocation", *query.place);
    return params;
}

Params wikidata_params(const Query& query) {
    return {{"action", "wbsearchentities"},
            {"search", query.name},
            {"language", "en"},
            {"format", "json"},
            {"limit", std::string(kHitLimit)}};
}

Params chronicling_america_params(const Query& query) {
    return {{"fo", "json"}, {"q", query.name}, {"c", std::string(kHitLimit)}};
}

Params europeana_params(const Query& query) {
    // Needs the key to be present. run_provider_searches fails Europeana before any request when
    // the key is missing or empty.
    return {{"wskey", *query.europeana_key}, {"query", query.name}, {"rows", std::string(kHitLimit)}};
}

using Convert = std::optional<ResultItem> (*)(const json::Value& element, const Query& query);

// One service: where it is asked, with what, and how its reply becomes hits. The reply list
// names every member its converter reads; nothing else of an element is kept.
struct Provider {
    std::string_view id;
    std::string_view label;
    // A pointer to member that picks which of the four clients in a ResearchClient sends this
    // provider's request.
    const net::HttpClient ResearchClient::*client;
    std::string_view endpoint;
    Params (*params)(const Query&);
    // Where the hit list lies in the reply, and which members of each element are kept for the
    // converter.
    json::ListSelection list;
    Convert convert;
    // The failure when the reply holds no such list; none means a search without hits.
    std::optional<std::string_view> no_list;
};

const std::array<Provider, 4>& providers() {
    // The table's order is the order of the outcomes run_provider_searches returns and of the
    // indexes Arrivals hands back. WikiTree's list is the matches member of the reply's first
    // array element. The captureless lambdas adapt the converters that ignore the query to the
    // Convert pointer type.
    static const std::array<Provider, 4> table = {{
        {source_id::wikitree,
         label::wikitree,
         &ResearchClient::wikitree,
         "/api.php",
         wikitree_params,
         {{json::first_element_step(), json::member_step("matches")},
          {"Name", "IsLiving", "FirstName", "LastNameAtBirth", "BirthDate", "BirthLocation"}},
         wikitree_item,
         message::no_wikitree_matches},
        {source_id::wikidata,
         label::wikidata,
         &ResearchClient::wikidata,
         "/w/api.php",
         wikidata_params,
         {{json::member_step("search")}, {"id", "label", "description"}},
         [](const json::Value& entry, const Query&) { return wikidata_item(entry); },
         std::nullopt},
        {source_id::chronicling_america,
         label::chronicling_america,
         &ResearchClient::chronicling_america,
         "/collections/chronicling-america/",
         chronicling_america_params,
         {{json::member_step("results")}, {"id", "title", "date", "location"}},
         [](const json::Value& result, const Query&) { return chronicling_america_item(result); },
         std::nullopt},
        {source_id::europeana,
         label::europeana,
         &ResearchClient::europeana,
         "/record/v2/search.json",
         europeana_params,
         {{json::member_step("items")}, {"id", "dataProvider", "title", "year", "country"}},
         [](const json::Value& item, const Query&) { return europeana_item(item); },
         std::nullopt},
    }};
    return table;
}

// A linear search over the four entries. An unknown id gives nullptr, which read_provider_reply
// reports as not searchable.
const Provider* provider_of(std::string_view id) {
    for (const Provider& provider : providers())
        if (provider.id == id) return &provider;
    return nullptr;
}

// Converts the list's elements as they are read, keeping only the usable ones.
class HitCollector : public json::ListSink {
public:
    HitCollector(Convert convert, const Query& query) : convert_(convert), query_(query) {}

    // Empties the hits gathered so far, so what read_reply returns holds only elements delivered
    // after the latest restart.
    void restart() override { hits.clear(); }

    // Unusable elements are dropped without counting toward the limit. With 1000 hits already
    // kept, the next usable element fails the whole read, so at most 1000 hits come back.
    Status element(json::Value element) override {
        auto hit = convert_(element, query_);
        if (!hit) return {};
        if (hits.size() == kMaxHitsPerReply) return fail(std::string(kTooManyHits));
        hits.push_back(std::move(*hit));
        return {};
    }

    std::vector<ResultItem> hits;

private:
    Convert convert_;
    // Held by reference, so the collector must not outlive the query it was built with.
    const Query& query_;
};

Result<std::vector<ResultItem>> read_reply(const Provider& provider, std::string_view body, const Query& query,
                                           std::optional<json::Deadline> deadline) {
    HitCollector collector(provider.convert, query);
    auto found = json::read_list(body, provider.list, collector, deadline);
    if (!found) {
        switch (found.error().kind) {
            case json::ListReadFault::Kind::NotJson: return fail(std::string(net::decoding_error_text));
            case json::ListReadFault::Kind::PastDeadline: return fail(std::string(net::body_error_text));
            // Refused faults keep the reader's own message; NotJson and PastDeadline become the
            // shared decoding and body error texts.
            case json::ListReadFault::Kind::Refused: break;
        }
        return fail(std::move(found.error().message));
    }
    // A found value of false means the reply held no such list. Without a no_list text this is an
    // empty search, so Wikidata, Chronicling America and Europeana give zero hits while WikiTree
    // fails.
    if (!*found && provider.no_list) return fail(std::string(*provider.no_list));
    return std::move(collector.hits);
}

// A reply body still to be read, and when the search's time-out ends.
struct Fetched {
    std::string body;
    json::Deadline deadline;
};

// One GET: the reply's body, or the provider's failure text. The time-out holds for the whole
// search, the reading of the reply included. Texts that name the request carry its address with
// any secret query value already removed by the client.
Result<Fetched> fetch_reply(const Provider& provider, const net::HttpClient& client, const Query& query) {
    // The deadline is taken before the request, so time spent waiting for the reply comes out of
    // what remains for reading it. With a 10-second timeout and a 7-second fetch, the reading gets
    // 3 seconds.
    const json::Deadline deadline = std::chrono::steady_clock::now() + client.options().timeout;
    const Params params = provider.params(query);
    // Built lazily, only when a failure text needs the address.
    auto address = [&] { return client.request_address(provider.endpoint, params); };
    auto reply = client.get(provider.endpoint, params);
    if (!reply) {
        // An over-large body reports the same body error text as a read that runs past the
        // deadline; other send failures name the request.
        if (reply.error().kind == net::HttpErrorKind::BodyTooLarge) return fail(std::string(net::body_error_text));
        return fail(net::sending_error_text(address()));
    }
    // An error status becomes a text with the status and the address, and the body of such a reply
    // is never read.
    if (net::is_error_status(reply->status)) return fail(net::status_error_text(reply->status, address()));
    return Fetched{std::move(reply->body), deadline};
}

// Passes a fetch failure through unchanged, so a fetch failure and a read failure both come out as
// a provider's failure text.
Result<std::vector<ResultItem>> read_fetched(const Provider& provider, Result<Fetched> fetched, const Query& query) {
    if (!fetched) return fail(std::move(fetched.error()));
    return read_reply(provider, fetched->body, query, fetched->deadline);
}

// The providers whose request has ended, in the order they ended.
class Arrivals {
public:
    // Called from a fetching thread once its reply is in hand. The index goes to the end of
    // ended_, and one waiting reader is woken.
    void add(std::size_t provider) {
        std::lock_guard lock(mutex_);
        ended_.push_back(provider);
        arrived_.notify_one();
    }

    // Waits for the next provider to end.
    std::size_t next() {
        std::unique_lock lock(mutex_);
        // ended_ only grows and taken_ counts the indexes handed out, so an index added before
        // next() is called is not lost. Callers must call next() no more often than add has run,
        // as run_provider_searches does by counting in_flight.
        arrived_.wait(lock, [&] { return taken_ < ended_.size(); });
        return ended_[taken_++];
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::size_t> ended_;
    std::size_t taken_ = 0;
};

// Turns a result into a Hits or a Failed outcome; a failure keeps only its message.
ProviderOutcome finished(std::string_view label, Result<std::vector<ResultItem>> result) {
    if (!result) return {label, State::Failed, {}, std::move(result.error().message)};
    return {label, State::Hits, std::move(*result), {}};
}

net::HttpClient research_service_client(const ResearchServices& services, std::string base_url,
                                        std::vector<std::string> secret_query_keys = {}) {
    net::HttpClientOptions options;
    options.base_url = std::move(base_url);
    options.timeout = services.timeout;
    // Redirects are followed as a browser would, within reason.
    options.max_redirects = 10;
    options.user_agent = std::string(kResearchUserAgent);
    options.ca_file = services.ca_file;
    options.secret_query_keys = std::move(secret_query_keys);
    return net::HttpClient(std::move(options));
}

}  // namespace

ResearchServices ResearchServices::all_at(std::string base_url) {
    ResearchServices services;
    // Points all four services at one base URL; the timeout and CA file keep whatever a default
    // ResearchServices holds.
    services.wikitree = services.wikidata = services.chronicling_america = services.europeana = std::move(base_url);
    return services;
}

ResearchClient research_http_client(const ResearchServices& services) {
    // Only the Europeana client is told to hide a query value: the wskey that its parameters
    // carry.
    return ResearchClient{
        research_service_client(services, services.wikitree),
        research_service_client(services, services.wikidata),
        research_service_client(services, services.chronicling_america),
        // The key is the user's secret: it must never show in a failure text.
        research_service_client(services, services.europeana, {"wskey"}),
    };
}

std::array<ProviderOutcome, 4> run_provider_searches(const ResearchClient& client, const Query& query) {
    std::array<ProviderOutcome, 4> outcomes;
    std::array<std::future<Result<Fetched>>, 4> pending;
    Arrivals arrivals;
    std::size_t in_flight = 0;
    const auto& table = providers();
    for (size_t i = 0; i < table.size(); ++i) {
        const Provider& provider = table[i];
        // Every outcome gets its label first, so a service that was not asked for still names
        // itself while staying NotSearched.
        outcomes[i].label = provider.label;
        if (!asked_for(query, provider.id)) continue;
        // A missing or empty key fails Europeana here without sending a request, and its future
        // stays empty.
        if (provider.id == source_id::europeana && (!query.europeana_key || query.europeana_key->empty())) {
            outcomes[i] = finished(provider.label, fail(std::string(message::enter_europeana_key)));
            continue;
        }
        // Each request blocks its own thread so that all of them are in flight together.
        const net::HttpClient& http = client.*provider.client;
        // The captured references stay valid because every started future is waited on with get()
        // before this function returns. The index is added only after the fetch ends, whether it
        // succeeded or failed.
        auto fetch = [&provider, &http, &query, &arrivals, i] {
            auto fetched = fetch_reply(provider, http, query);
            arrivals.add(i);
            return fetched;
        };
        try {
            // in_flight is raised only after a successful launch, so it equals the number of
            // threads that will call arrivals.add.
            pending[i] = std::async(std::launch::async, fetch);
            ++in_flight;
        } catch (const std::exception&) {
            // When no thread can be started, the request is deferred until its get() call. It
            // calls fetch_reply directly rather than the lambda, so it never adds to arrivals and
            // is not counted in in_flight.
            pending[i] =
                std::async(std::launch::deferred, fetch_reply, std::cref(provider), std::cref(http), std::cref(query));
        }
    }
    // Each reply is read here as soon as it has arrived, one at a time. The tokenizer's buffers
    // can be as large as a reply; read on four threads at once they would be held four times
    // over, each thread keeping what it freed for its own later use.
    for (; in_flight > 0; --in_flight) {
        // Arrival order decides reading order: a fast Wikidata reply is read while WikiTree is
        // still fetching.
        const std::size_t i = arrivals.next();
        outcomes[i] = finished(table[i].label, read_fetched(table[i], pending[i].get(), query));
    }
    // A request that could get no thread of its own is sent now.
    for (size_t i = 0; i < table.size(); ++i)
        if (pending[i].valid()) outcomes[i] = finished(table[i].label, read_fetched(table[i], pending[i].get(), query));
    // By the time of the last loop, get() had already invalidated every threaded future, and the
    // futures of providers never started were never valid, so that loop ran only deferred
    // requests.
    return outcomes;
}

Result<std::vector<ResultItem>> read_provider_reply(std::string_view source, std::string_view body, const Query& query,
                                                    std::optional<json::Deadline> deadline) {
    const Provider* provider = provider_of(source);
    if (provider == nullptr) return fail(std::string(source_not_searchable_message));
    return read_reply(*provider, body, query, deadline);
}

std::optional<ResultItem> wikitree_item(const json::Value& match, const Query& query) {
    const std::string* name = match.find_string("Name");
    if (name == nullptr) return std::nullopt;
    const json::Value* is_living = match.find("IsLiving");
    // IsLiving counts as true for the string "1" or the unsigned number 1. Any other form,
    // including a missing member, is treated as not living.
    bool living =
        is_living != nullptr && ((is_living->is_string() && is_living->string == "1") ||
                                 (is_living->kind == json::Value::Kind::Unsigned && is_living->unsigned_ == 1));
    // Living profiles are dropped unless the query asks for living leads, so they never reach the
    // hit list.
    if (living && !query.living_leads) return std::nullopt;

    ResultItem hit = new_hit(source_id::wikitree, record_type::tree_profile, evidence_class::tentative_match);
    hit.id = *name;
    // Trimming removes the joining space when a part is missing. FirstName "John" with no surname
    // gives "John"; with both parts missing, the title falls back to the profile Name.
    hit.title =
        trim(text_or(match.find_string("FirstName"), "") + " " + text_or(match.find_string("LastNameAtBirth"), ""));
    if (hit.title.empty()) hit.title = *name;
    hit.url = std::string(kWikiTreePages) + *name;
    hit.description = living ? "Possible living-person public profile. Identity and relationship are unconfirmed; "
                               "no contact details are collected."
                             : "Contributed family-tree profile; verify against original records.";
    hit.date = text_or(match.find_string("BirthDate"), "");
    hit.place = text_or(match.find_string("BirthLocation"), "");
    // The only converter that may raise confidence, and it does so only from the birth date's
    // leading year.
    hit.confidence = wikitree_confidence(hit.date, query.birth_year);
    hit.source_citation = "WikiTree profile " + *name;
    hit.living_lead = living;
    return hit;
}

std::optional<ResultItem> wikidata_item(const json::Value& entry) {
    const std::string* id = entry.find_string("id");
    if (id == nullptr) return std::nullopt;
    ResultItem hit = new_hit(source_id::wikidata, record_type::knowledge_profile, evidence_class::tentative_match);
    hit.id = *id;
    // The label falls back to the id, so every Wikidata hit has a title.
    hit.title = text_or(entry.find_string("label"), *id);
    hit.url = std::string(kWikidataPages) + *id;
    hit.description = text_or(entry.find_string("description"), "Wikidata entry; verify its cited statements.");
    hit.source_citation = "Wikidata item " + *id;
    return hit;
}

std::optional<ResultItem> chronicling_america_item(const json::Value& result) {
    const std::string* id = result.find_string("id");
    if (id == nullptr) return std::nullopt;
    ResultItem hit = new_hit(source_id::chronicling_america, record_type::newspaper, evidence_class::search_lead);
    hit.id = *id;
    hit.title = text_or(result.find_string("title"), "Historic newspaper item");
    // The id serves as the link with no page prefix added, unlike the other three services.
    hit.url = *id;
    hit.description = "Newspaper search hit; inspect the page before treating it as evidence about a person.";
    hit.date = text_or(result.find_string("date"), "");
    hit.place = text_or(first_text(result, "location"), "");
    hit.source_citation = "Library of Congress, Chronicling America";
    return hit;
}

std::optional<ResultItem> europeana_item(const json::Value& item) {
    const std::string* id = item.find_string("id");
    if (id == nullptr) return std::nullopt;
    // Read once and used in both the description and the citation; it falls back to "Europeana"
    // when the item names no data provider.
    std::string provider = text_or(first_text(item, "dataProvider"), "Europeana");
    ResultItem hit = new_hit(source_id::europeana, record_type::archive_item, evidence_class::search_lead);
    hit.id = *id;
    hit.title = text_or(first_text(item, "title"), "Europeana item");
    hit.url = std::string(kEuropeanaPages) + *id;
    hit.description =
        fmt::format("Cultural heritage metadata from {}. Object reuse rights vary; open the source.", provider);
    hit.date = text_or(first_text(item, "year"), "");
    hit.place = text_or(first_text(item, "country"), "");
    hit.source_citation = "Europeana / " + provider;
    return hit;
}

std::string_view wikitree_confidence(std::string_view birth_date, std::optional<int32_t> birth_year) {
    if (!birth_year) return confidence::low;
    auto year = leading_year(birth_date);
    // The subtraction is done in 64 bits so two extreme int32 years cannot overflow. With 1850
    // asked, "1852-05-01" gives medium, while "1853" or "abt 1850" gives low.
    if (!year || std::abs(int64_t{*year} - *birth_year) > 2) return confidence::low;
    return confidence::medium;
}

}  // namespace brevanty::research
