// The fixed catalog of research sources and the web domains the program trusts for them.
#pragma once

#include <array>
#include <string_view>

#include "research/records.h"

namespace brevanty::research {

// The 21 sources in catalog order. Compiled in: nothing adds, removes or changes an entry.
const std::array<ResearchSource, 21>& research_source_catalog();

// The registered domains of the services' web sites. A hit's evidence link, and an address the
// page asks to open, must lie on one of them (or a subdomain).
namespace domain {
inline constexpr std::string_view wikitree = "wikitree.com";
inline constexpr std::string_view wikidata = "wikidata.org";
inline constexpr std::string_view library_of_congress = "loc.gov";
inline constexpr std::string_view europeana = "europeana.eu";
inline constexpr std::string_view findagrave = "findagrave.com";
inline constexpr std::string_view familysearch = "familysearch.org";
}  // namespace domain

// Whether the host is the domain itself or any subdomain of it ("www.wikitree.com"), but not a
// longer name that merely ends in it ("notwikitree.com").
bool host_is_on_domain(std::string_view host, std::string_view domain);

}  // namespace brevanty::research
