// The two commands that act on a hit's link or a catalog link: taking a person-profile hit into
// the tree, and opening an approved address in the user's browser.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "research/records.h"

namespace brevanty::research {

// Adds the hit to the tree as an unverified person with a source citing it (and a birth fact when
// the hit has a date or a place), logged as one change. Answers the new person's id.
Result<std::string> promote_candidate(const std::filesystem::path& data_dir, std::string_view tree_id,
                                      const ResultItem& hit);

// Hands one address to the platform; the address is always the checked, re-serialised form.
using UrlLauncher = std::function<Status(const std::string& url)>;

// Opens the address when it is an https address on an approved site or exactly a catalog
// documentation address; refuses everything else without launching anything.
Status open_external(std::string_view address, const UrlLauncher& launch);

}  // namespace brevanty::research
