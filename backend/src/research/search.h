// The research search command's work: checks, the provider searches, the merged and graded
// hits, and the session row recorded in the tree.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"
#include "research/providers.h"
#include "research/records.h"

namespace brevanty::research {

// The name must be longer than one byte once trimmed, and every source one of the four
// searchable ids. Runs before any request.
Status check_research_query(const Query& query);

// Checks the query, searches the chosen services at the same time, grades every hit, then
// records the search (its query without the Europeana key) in the tree. A provider's failure is
// one of the reply's provider errors, never the search's.
Result<ResearchResponse> research_search(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         const Query& query, const ResearchServices& services);

}  // namespace brevanty::research
