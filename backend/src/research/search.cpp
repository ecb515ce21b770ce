/*
 * Checks the query, searches the chosen providers through one HTTP client built from the services,
 * and merges every provider's hits and failures into one reply. The hits are graded against the
 * query, and the search is then stored as a session row in the tree's database. The check runs
 * before any request, and the session is written only after grading, under the same id the reply
 * carries.
 */
#include "research/search.h"

#include <algorithm>
#include <array>

#include "core/clock.h"
#include "core/ids.h"
#include "core/text.h"
#include "db/tree_db.h"
#include "research/evidence.h"

namespace brevanty::research {
namespace {

// Returned when the trimmed name is at most one byte long.
constexpr std::string_view kEnterName = "Enter an ancestor's name";

// The only ids a query's sources may name; any other id fails the check before any request is
// made.
constexpr std::array<std::string_view, 4> kSearchable = {source_id::wikitree, source_id::wikidata,
                                                         source_id::chronicling_america, source_id::europeana};

Status record_session(const std::filesystem::path& data_dir, std::string_view tree_id, const std::string& session_id,
                      const Query& query) {
    // Failing to open the tree or to insert the row fails the whole search, even though the
    // providers have already answered.
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // The user's key stays out of the tree.
    Query stored = query;
    stored.europeana_key.reset();
    BV_TRY(conn.execute("INSERT INTO research_sessions(id,created_at,query_json) VALUES(?1,?2,?3)", session_id,
                        now_rfc3339(), write_research_query_json(stored)));
    return {};
}

}  // namespace

Status check_research_query(const Query& query) {
    // The length counts bytes after trimming: " A " trims to "A", size 1, and is refused, while
    // "Al" passes.
    if (trim_view(query.name).size() <= 1) return fail(std::string(kEnterName));
    // An empty sources list passes this loop unchecked.
    for (const auto& source : query.sources)
        if (std::ranges::find(kSearchable, source) == kSearchable.end())
            return fail(std::string(source_not_searchable_message));
    return {};
}

Result<ResearchResponse> research_search(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         const Query& query, const ResearchServices& services) {
    BV_TRY_STATUS(check_research_query(query));
    ResearchResponse response;
    {
        // The client lives only in this block, so it is gone before grading and the database
        // write.
        ResearchClient client = research_http_client(services);
        for (auto& outcome : run_provider_searches(client, query)) {
            // Hits are still moved in below for every outcome, whatever its state.
            if (outcome.state == ProviderOutcome::State::Failed)
                response.provider_errors.push_back(std::string(outcome.label) + ": " + outcome.message);
            for (auto& hit : outcome.hits) response.results.push_back(std::move(hit));
        }
    }
    grade_hits(response.results, query);
    // This repeats the requested list, not the providers that answered.
    response.searched_sources = query.sources;
    // A fresh id is made here so that the reply and the stored row share it.
    response.session_id = new_record_id();
    BV_TRY_STATUS(record_session(data_dir, tree_id, response.session_id, query));
    return response;
}

}  // namespace brevanty::research
