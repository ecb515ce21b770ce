// Where the research services are: a plain value the command layer keeps beside its state.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace brevanty::research {

// Where the four services are and how long one request may take. The defaults are the public
// services; tests (and the window in automation mode) put fakes on 127.0.0.1 in their place.
struct ResearchServices {
    std::string wikitree = "https://api.wikitree.com";
    std::string wikidata = "https://www.wikidata.org";
    std::string chronicling_america = "https://www.loc.gov";
    std::string europeana = "https://api.europeana.eu";
    // The whole request, from connecting until the reply body has been read.
    std::chrono::milliseconds timeout{12'000};
    // Certificate authorities to trust instead of the system's.
    std::optional<std::filesystem::path> ca_file;

    // All four services under one base address (one fake server answering every path).
    static ResearchServices all_at(std::string base_url);
};

}  // namespace brevanty::research
