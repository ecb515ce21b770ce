/*
 * Holds the compiled-in list of research sources and the check that a host lies on a given web
 * domain. The list is built once, at compile time. The entries are written out, then
 * with_manual_search fills each entry's manual_search from manual_search_kind of its id, so that
 * field never has to be kept by hand. research_source_catalog returns a reference to that single
 * static array.
 */
#include "research/catalog.h"

namespace brevanty::research {

namespace {

// Runs during constant evaluation of the catalog, so manual_search_kind has to be usable in a
// constant expression; the array is taken by value, changed and returned.
constexpr std::array<ResearchSource, 21> with_manual_search(std::array<ResearchSource, 21> sources) {
    // Whatever the braces below give manual_search is overwritten here, one entry at a time.
    for (auto& source : sources) source.manual_search = manual_search_kind(source.id);
    return sources;
}

}  // namespace

// The count 21 is written here, in with_manual_search and in the header. An entry added without
// raising all three fails to compile, and an entry removed without lowering them leaves a
// default-built entry at the end. Three entries are marked enabled: chronicling_america, wikitree
// and wikidata.
const std::array<ResearchSource, 21>& research_source_catalog() {
    // Each documentation address is compared character for character by open_external: keep
    // them one fixed text each.
    static constexpr std::array<ResearchSource, 21> catalog = with_manual_search({{
        {"familysearch", "FamilySearch", "Global", "approval_required", "Approval and content restrictions",
         "Trees and approved resources; historical records not generally searchable by API",
         "https://developers.familysearch.org/"},
        {"ancestry", "Ancestry", "Global", "import_only", "User-exported GEDCOM only", "Imported tree facts",
         "https://support.ancestry.com/"},
        {"myheritage", "MyHeritage", "Global", "planned", "Partnership required", "Trees and historical collections",
         "https://www.myheritage.com/"},
        {"antenati", "Portale Antenati", "Italy", "link_only", "Machine access unverified",
         "Civil and military registers, often not person-indexed", "https://antenati.cultura.gov.it/"},
        {"nara", "US National Archives", "United States", "restricted", "API key; no API-result storage",
         "Catalog descriptions and some digital objects", "https://www.archives.gov/research/catalog/help/api"},
        {"tna_uk", "UK National Archives", "United Kingdom", "restricted", "IP approval; no API-result storage",
         "Catalog descriptions, not full text",
         "https://www.nationalarchives.gov.uk/terms-and-conditions/"
         "discovery-for-developers-about-the-application-programming-interface-api/"},
        {"findagrave", "Find a Grave", "Global", "link_only", "Public memorial search; content is user-contributed",
         "Burial memorials, cemetery locations, and memorial photos", "https://www.findagrave.com/"},
        {"geneanet", "Geneanet", "Europe and global", "planned", "Partnership or permitted access",
         "Trees and parish material", "https://www.geneanet.org/"},
        {"familysearch_catalog", "FamilySearch Catalog", "Global", "approval_required", "FamilySearch ecosystem",
         "Research guides and collection discovery", "https://www.familysearch.org/search/catalog"},
        {"europeana", "Europeana", "Europe", "key_required",
         "User-supplied API key; metadata reusable, object rights vary",
         "Cultural heritage metadata, newspapers, manuscripts", "https://apis.europeana.eu/en"},
        {"chronicling_america", "Chronicling America", "United States", "enabled", "Public Library of Congress API",
         "Historic US newspapers", "https://www.loc.gov/apis/additional-apis/chronicling-america-api/"},
        {"irishgenealogy", "Irish Genealogy", "Ireland", "planned", "Machine access unverified",
         "Civil and church records", "https://www.irishgenealogy.ie/"},
        {"archion", "Archion", "Germany", "planned", "Subscription or license", "Church registers",
         "https://www.archion.de/"},
        {"archives_ontario", "Archives of Ontario", "Ontario", "planned", "Catalog evaluation", "Provincial archives",
         "https://www.archives.gov.on.ca/"},
        {"lac_canada", "Library and Archives Canada", "Canada", "planned", "Catalog evaluation",
         "Census, immigration, military", "https://library-archives.canada.ca/"},
        {"nationaal_archief", "Nationaal Archief", "Netherlands", "planned", "API evaluation",
         "National archival collections", "https://www.nationaalarchief.nl/"},
        {"riksarkivet", "Swedish National Archives", "Sweden", "planned", "Dataset evaluation",
         "Church and population registers", "https://sok.riksarkivet.se/"},
        {"naa_australia", "National Archives of Australia", "Australia", "planned", "Catalog evaluation",
         "Immigration, military, naturalization", "https://www.naa.gov.au/"},
        {"familysearch_wiki", "FamilySearch Research Wiki", "Global", "link_only",
         "Free research guidance; not a person-record search", "Locality guides, record types, and research strategies",
         "https://www.familysearch.org/en/wiki/Main_Page"},
        {"wikitree", "WikiTree", "Global", "enabled", "Public profile API", "Contributed family-tree profiles",
         "https://github.com/wikitree/wikitree-api"},
        {"wikidata", "Wikidata", "Global", "enabled", "Public search API", "Mostly notable people, limited genealogy",
         "https://www.wikidata.org/wiki/Help:Data_access"},
    }});
    // Being a constexpr static, the array needs no run-time initialization and lives for the whole
    // program, so the returned reference stays valid.
    return catalog;
}

bool host_is_on_domain(std::string_view host, std::string_view domain) {
    if (host == domain) return true;
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

}  // namespace brevanty::research
