// The warnings that summarise what an import would leave behind, and the counts behind them.

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "gedcom/summary.h"

namespace brevanty {

using namespace gedcom_detail;

namespace {

// Counts every media reference of every person, including ones with an empty file, so it is the
// total that the resolvable count is subtracted from.
std::uint64_t media_reference_count(const ParsedGedcom& parsed) {
    std::uint64_t total = 0;
    for (const GedcomPerson& person : parsed.people) total += person.media.size();
    return total;
}

// Sources that point to a repository the file does not hold, ordered by source.
std::vector<std::string> missing_repository_warnings(const ParsedGedcom& parsed) {
    // The views point into parsed's own strings, so this list must not outlive parsed. Sorting
    // whole pairs orders by source, then by repository on a tie.
    std::vector<std::pair<std::string_view, std::string_view>> missing;
    for (const auto& [source, repository] : parsed.source_repositories)
        if (!parsed.repository_names.contains(repository)) missing.emplace_back(source, repository);
    std::ranges::sort(missing);
    std::vector<std::string> warnings;
    for (const auto& [source, repository] : missing)
        warnings.push_back(
            fmt::format("Source {} refers to repository {}, which is missing from this GEDCOM.", source, repository));
    return warnings;
}

}  // namespace

namespace gedcom_detail {

// The table size is the smallest power of two that is at least 16 and at least twice the number of
// people, so at most half the slots fill and every probe reaches a free slot. For 10 people, 16
// doubles to 32; for 5 it stays 16. An empty xref is still stored, but it makes the result false.
bool PersonIndex::build(const std::vector<GedcomPerson>& people) {
    people_ = &people;
    std::size_t size = 16;
    while (size < people.size() * 2) size *= 2;
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    bool sound = true;
    for (std::size_t position = 0; position < people.size(); ++position) {
        const std::string_view xref = people[position].xref;
        sound = sound && !xref.empty();
        // Linear probing starts from the hash, and the power-of-two size lets the mask wrap the
        // last slot round to slot 0. When the same xref is met again, the later person is not
        // stored, which is why the first holder is the one found.
        for (std::size_t slot = std::hash<std::string_view>()(xref) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == 0) {
                slots_[slot] = static_cast<std::uint32_t>(position + 1);
                break;
            }
            if (people[slots_[slot] - 1].xref == xref) {
                sound = false;
                break;
            }
        }
    }
    return sound;
}

// Follows the same probe sequence as build and stops at the first free slot. Before build, the
// table is empty and nothing is found. Lookups read through people_, so the vector given to build
// must still hold the same people.
std::size_t PersonIndex::position_of(std::string_view xref) const {
    if (slots_.empty()) return none;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>()(xref) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t position = slots_[slot] - 1;
        if ((*people_)[position].xref == xref) return position;
    }
    return none;
}

// Counts references, not people: a family naming one absent child twice adds two.
std::uint64_t count_missing_family_members(const ParsedGedcom& parsed, const PersonIndex& index) {
    std::uint64_t missing = 0;
    const auto count = [&](std::string_view xref) { missing += index.contains(xref) ? 0 : 1; };
    for (const GedcomFamily& family : parsed.families) {
        if (family.husband) count(*family.husband);
        if (family.wife) count(*family.wife);
        for (std::string_view child : family.children) count(child);
    }
    return missing;
}

// Appends after whatever parsed.warnings already holds, in a fixed order. The resolvable count is
// taken once and reused. It counts only the same people's media that resolve, so the subtraction
// stays at zero or above. For example, 5 references with 3 resolvable give both media warnings,
// with counts 3 and 2.
void append_summary_warnings(ParsedGedcom& parsed, const ReadTotals& totals, const PersonIndex& index,
                             const std::string& gedcom_path) {
    std::vector<std::string>& warnings = parsed.warnings;
    if (totals.unresolved_notes > 0)
        warnings.push_back(fmt::format(
            "{} shared note reference(s) could not be resolved; their identifiers were retained in person notes.",
            totals.unresolved_notes));
    for (std::string& warning : missing_repository_warnings(parsed)) warnings.push_back(std::move(warning));
    if (const std::uint64_t unlinked = count_unlinked_repositories(parsed); unlinked > 0)
        warnings.push_back(fmt::format(
            "{} repository record(s) have no linked source and remain in the original GEDCOM only.", unlinked));
    if (const std::uint64_t missing = count_missing_family_members(parsed, index); missing > 0)
        warnings.push_back(
            fmt::format("{} relationship reference(s) point to people not present in this GEDCOM", missing));
    for (const UnsupportedTag& tag : totals.unsupported_tags)
        warnings.push_back(fmt::format("{} unsupported {} tag(s) retained in the original file", tag.count, tag.key));
    if (std::ranges::any_of(parsed.people, [](const GedcomPerson& person) { return person.name.empty(); }))
        warnings.emplace_back("Some people have no name and will appear as Unknown person.");
    const std::uint64_t resolvable = count_resolvable_gedcom_media(gedcom_path, parsed);
    if (resolvable > 0)
        warnings.push_back(
            fmt::format("{} locally available media file(s) will be copied into this tree.", resolvable));
    if (const std::uint64_t unresolved = media_reference_count(parsed) - resolvable; unresolved > 0)
        warnings.push_back(fmt::format(
            "{} media reference(s) could not be resolved locally and will remain in the original GEDCOM.", unresolved));
}

}  // namespace gedcom_detail

// Builds a throwaway index and ignores its soundness; with repeated xrefs, the first holder still
// makes the xref count as present.
std::uint64_t count_missing_family_members(const ParsedGedcom& parsed) {
    PersonIndex index;
    index.build(parsed.people);
    return count_missing_family_members(parsed, index);
}

// A repository counts as linked when any source pair names it. A repository named by a source but
// absent from repository_names is reported by missing_repository_warnings instead.
std::uint64_t count_unlinked_repositories(const ParsedGedcom& parsed) {
    std::unordered_set<std::string_view> linked;
    for (const auto& [source, repository] : parsed.source_repositories) linked.insert(repository);
    return static_cast<std::uint64_t>(std::ranges::count_if(
        parsed.repository_names, [&](const auto& entry) { return !linked.contains(entry.first); }));
}

// Media with an empty file name are never offered to the source, so they fall into the unresolved
// count.
std::uint64_t count_resolvable_gedcom_media(const std::string& gedcom_path, const ParsedGedcom& parsed) {
    GedcomMediaSource source(gedcom_path);
    std::uint64_t resolvable = 0;
    for (const GedcomPerson& person : parsed.people)
        for (const GedcomMedia& media : person.media)
            if (!media.file.empty() && source.resolves(media.file)) ++resolvable;
    return resolvable;
}

}  // namespace brevanty
