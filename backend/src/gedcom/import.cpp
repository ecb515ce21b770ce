// The import of a parsed GEDCOM into a new tree. Every row goes through one prepared statement
// per table inside one transaction, so the database is written and synchronised once.

#include "gedcom/import.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <optional>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/clock.h"
#include "core/files.h"
#include "core/ids.h"
#include "core/text.h"
#include "db/attachments.h"
#include "db/change_log.h"
#include "db/sqlite.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "gedcom/summary.h"

namespace brevanty {

namespace {

namespace fs = std::filesystem;
using gedcom_detail::PersonIndex;

// A counted phase reports after every this many records, and after its last one.
constexpr std::uint64_t progress_step = 100;
constexpr std::size_t copy_buffer_size = 256 * 1024;

// The new tree is written with a rollback journal: its pages go to the database file once,
// where the write-ahead log would take them all and then copy them over again. Nothing else
// reaches a tree while it is importing; it gets its usual journal back before it is offered.
constexpr std::string_view import_journal_pragma = "PRAGMA journal_mode=DELETE";
constexpr std::string_view tree_journal_pragma = "PRAGMA journal_mode=WAL";

// Record ids for the rows of one table, handed out in ascending order. Each is a new random id;
// rows inserted in id order extend the primary-key index at its end instead of landing all over
// it, and the rows that point at people in import order extend theirs too.
class AscendingIds {
public:
    explicit AscendingIds(std::size_t count) {
        ids_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string id = new_record_id();
            std::ranges::copy(id, ids_.emplace_back().begin());
        }
        std::ranges::sort(ids_, [](const Id& a, const Id& b) { return std::memcmp(a.data(), b.data(), a.size()) < 0; });
    }

    std::string_view next() { return at(next_++); }

    std::string_view at(std::size_t index) const {
        const Id& id = ids_.at(index);
        return {id.data(), id.size()};
    }

private:
    using Id = std::array<char, 36>;
    std::vector<Id> ids_;
    std::size_t next_ = 0;
};

// The ids of the tables an import fills, each list made on a thread of its own as soon as the
// file is read: making and sorting half a million random ids is work the database's thread need
// not wait for while it creates the tree and writes the rows before. Where no thread can be
// started a list is made when it is first needed.
class ImportIds {
public:
    explicit ImportIds(const ParsedGedcom& parsed)
        : people_(made(parsed.people.size())),
          names_(made(name_count(parsed))),
          facts_(made(fact_count(parsed))),
          relationships_(made(most_relationships(parsed))) {}

    AscendingIds people() { return people_.get(); }
    AscendingIds names() { return names_.get(); }
    AscendingIds facts() { return facts_.get(); }
    AscendingIds relationships() { return relationships_.get(); }

    static std::size_t fact_count(const ParsedGedcom& parsed) {
        std::size_t total = 0;
        for (const GedcomPerson& person : parsed.people) total += person.events.size();
        return total;
    }

private:
    static std::future<AscendingIds> made(std::size_t count) {
        return std::async(std::launch::async | std::launch::deferred, [count] { return AscendingIds(count); });
    }

    static std::size_t name_count(const ParsedGedcom& parsed) {
        std::size_t total = 0;
        for (const GedcomPerson& person : parsed.people) total += person.variants.size();
        return total;
    }

    // At most two parents' links to each child and the couple's link per family.
    static std::size_t most_relationships(const ParsedGedcom& parsed) {
        std::size_t most = 0;
        for (const GedcomFamily& family : parsed.families)
            most += (std::size_t{family.husband.has_value()} + family.wife.has_value()) * family.children.size() + 1;
        return most;
    }

    std::future<AscendingIds> people_, names_, facts_, relationships_;
};

void send_import_progress(const ImportProgressSink& sink, std::string_view phase, std::uint64_t completed,
                          std::uint64_t total) {
    if (sink) sink(ImportProgress{std::string(phase), completed, total});
}

// The messages of one counted phase: {0, total} first, then one after each record whose count
// is a multiple of the step or the total.
class PhaseProgress {
public:
    PhaseProgress(const ImportProgressSink& sink, std::string_view phase, std::uint64_t total)
        : sink_(sink), phase_(phase), total_(total) {
        send_import_progress(sink_, phase_, 0, total_);
    }

    void count() {
        ++completed_;
        if (completed_ % progress_step == 0 || completed_ == total_)
            send_import_progress(sink_, phase_, completed_, total_);
    }

private:
    const ImportProgressSink& sink_;
    std::string_view phase_;
    std::uint64_t total_;
    std::uint64_t completed_ = 0;
};

std::string joined_notes(const GedcomPerson& person) {
    std::string notes;
    for (std::size_t i = 0; i < person.notes.size(); ++i) {
        if (i > 0) notes += '\n';
        notes += person.notes[i];
    }
    return notes;
}

// The title when it is not blank (kept whole), else the last component of the file reference
// (slash and backslash both separate), else a fixed name.
std::string attachment_name(const GedcomMedia& media) {
    if (!is_blank(media.title)) return std::string(media.title);
    const std::size_t separator = media.file.find_last_of("/\\");
    const std::string_view last = separator == std::string_view::npos ? media.file : media.file.substr(separator + 1);
    if (!last.empty() && is_valid_utf8(last)) return std::string(last);
    return std::string(imported_media_name);
}

bool family_has_marriage_event(const GedcomFamily& family) {
    return std::ranges::any_of(family.events, [](const GedcomEvent& event) { return event.kind == "marriage"; });
}

// "spouse" for a married couple: a marriage event, and no relationship text other than married.
std::string_view couple_kind(const GedcomFamily& family) {
    return family_has_marriage_event(family) && family.relationship_is_married() ? "spouse" : "partner";
}

Status write_media_file(const fs::path& file, std::string_view bytes) {
    auto out = BV_TRY(files::open_output_file(file, files::OutputFile::Replace));
    return files::write_all(out.get(), bytes.data(), bytes.size());
}

// The writes of one import on the tree's connection, inside the caller's transaction.
class TreeImport {
public:
    TreeImport(db::Connection& conn, const ParsedGedcom& parsed, ImportIds& ids, const std::string& gedcom_path,
               const fs::path& tree_folder, const ImportProgressSink& progress)
        : conn_(conn),
          parsed_(parsed),
          ids_(ids),
          gedcom_path_(gedcom_path),
          tree_folder_(tree_folder),
          progress_(progress),
          person_ids_(ids.people()) {}

    Status run() {
        BV_TRY_STATUS(write_people());
        BV_TRY_STATUS(write_media());
        BV_TRY_STATUS(write_sources());
        BV_TRY_STATUS(write_facts());
        return write_relationships();
    }

private:
    Status write_people() {
        auto insert_person =
            BV_TRY(conn_.prepare("INSERT INTO people(id,name,notes,living_status,sex) VALUES(?1,?2,?3,'unknown',?4)"));
        auto insert_name = BV_TRY(conn_.prepare("INSERT INTO names(id,person_id,value) VALUES(?1,?2,?3)"));
        PhaseProgress phase(progress_, import_phase::people, parsed_.people.size());
        AscendingIds names = ids_.names();
        for (const GedcomPerson& person : parsed_.people) {
            const std::string_view id = person_ids_.next();
            const std::string_view name = person.name.empty() ? unknown_person_name : person.name;
            BV_TRY(insert_person.run_with(id, name, joined_notes(person), person.sex));
            for (std::string_view variant : person.variants) BV_TRY(insert_name.run_with(names.next(), id, variant));
            phase.count();
        }
        return {};
    }

    Status write_media() {
        auto insert =
            BV_TRY(conn_.prepare("INSERT INTO attachments(id,person_id,name,relative_path,content_type,created_at) "
                                 "VALUES(?1,?2,?3,?4,?5,?6)"));
        GedcomMediaSource media_source(gedcom_path_);
        for (const GedcomPerson& person : parsed_.people) {
            for (const GedcomMedia& media : person.media) {
                if (media.file.empty()) continue;
                const std::optional<std::string> bytes = BV_TRY(media_source.load(media.file));
                if (!bytes) continue;
                const std::string id = new_record_id();
                const std::string relative_path = fmt::format("{}/{}", db::media_folder_name, id);
                BV_TRY_STATUS(write_media_file(tree_folder_ / relative_path, *bytes));
                BV_TRY(insert.run_with(id, person_id(person.xref), attachment_name(media), relative_path,
                                       db::content_type_for_file_name(media.file), now_rfc3339()));
            }
        }
        return {};
    }

    Status write_sources() {
        auto insert = BV_TRY(conn_.prepare("INSERT INTO sources(id,title,citation,notes) VALUES(?1,?2,?3,?4)"));
        PhaseProgress phase(progress_, import_phase::sources, parsed_.source_titles.size());
        AscendingIds ids(parsed_.source_titles.size());
        source_ids_.reserve(parsed_.source_titles.size());
        for (const auto& [xref, title] : parsed_.source_titles) {
            const std::string& id = source_ids_.insert_or_assign(xref, std::string(ids.next())).first->second;
            BV_TRY(insert.run_with(id, title.empty() ? imported_source_title : title, xref,
                                   format_repository_note(parsed_, xref)));
            phase.count();
        }
        return {};
    }

    Status write_facts() {
        auto insert =
            BV_TRY(conn_.prepare("INSERT INTO facts(id,person_id,kind,date_text,place,detail,provenance,source_id) "
                                 "VALUES(?1,?2,?3,?4,?5,?6,'gedcom',?7)"));
        PhaseProgress phase(progress_, import_phase::facts, ImportIds::fact_count(parsed_));
        AscendingIds ids = ids_.facts();
        for (const GedcomPerson& person : parsed_.people) {
            const std::string_view owner = person_id(person.xref);
            for (const GedcomEvent& event : person.events) {
                BV_TRY(insert.run_with(ids.next(), owner, event.kind, event.date, event.place, event.detail,
                                       source_id(event.source)));
                phase.count();
            }
        }
        return {};
    }

    Status write_relationships() {
        auto insert = BV_TRY(
            conn_.prepare("INSERT INTO relationships(id,from_id,to_id,kind,provenance) VALUES(?1,?2,?3,?4,'gedcom')"));
        AscendingIds ids = ids_.relationships();
        auto link = [&](std::string_view from, std::string_view to, std::string_view kind) {
            return insert.run_with(ids.next(), from, to, kind);
        };
        PhaseProgress phase(progress_, import_phase::relationships, parsed_.families.size());
        for (const GedcomFamily& family : parsed_.families) {
            const std::optional<std::string_view> husband = find_person(family.husband);
            const std::optional<std::string_view> wife = find_person(family.wife);
            for (const std::optional<std::string_view>& parent : {husband, wife}) {
                if (!parent) continue;
                for (std::string_view child : family.children) {
                    const std::size_t position = person_index_.position_of(child);
                    if (position == PersonIndex::none) continue;
                    const bool adopted = parsed_.people[position].is_adopted_in(family.xref);
                    BV_TRY(link(*parent, person_ids_.at(position), adopted ? "adoptive_parent" : "unknown_parent"));
                }
            }
            if (husband && wife) BV_TRY(link(*husband, *wife, couple_kind(family)));
            phase.count();
        }
        return {};
    }

    // The id of a person of the file: people are written in file order, each with the next id.
    std::string_view person_id(std::string_view xref) const { return person_ids_.at(person_index_.position_of(xref)); }

    std::optional<std::string_view> find_person(const std::optional<std::string_view>& xref) const {
        if (!xref) return std::nullopt;
        const std::size_t position = person_index_.position_of(*xref);
        if (position == PersonIndex::none) return std::nullopt;
        return person_ids_.at(position);
    }

    std::optional<std::string_view> source_id(const std::optional<std::string_view>& xref) const {
        if (!xref) return std::nullopt;
        const auto found = source_ids_.find(*xref);
        if (found == source_ids_.end()) return std::nullopt;
        return std::string_view(found->second);
    }

    db::Connection& conn_;
    const ParsedGedcom& parsed_;
    ImportIds& ids_;
    const std::string& gedcom_path_;
    const fs::path& tree_folder_;
    const ImportProgressSink& progress_;
    // Positions in the file's list of people instead of maps of xrefs: a few bytes per person
    // where a map costs more than the people themselves on a file of millions of small records.
    AscendingIds person_ids_;
    std::unordered_map<std::string_view, std::string> source_ids_;
    PersonIndex person_index_ = index_people(parsed_);

    static PersonIndex index_people(const ParsedGedcom& parsed) {
        PersonIndex index;
        (void)index.build(parsed.people);  // the reading refused empty and repeated xrefs
        return index;
    }
};

// Drops the indexes of the filled tables other than their primary keys and answers their
// definitions, to be run again once the rows are in: one sort per index instead of one scattered
// insert per row. The whole exchange is part of the import's transaction.
Result<std::vector<std::string>> drop_secondary_indexes(db::Connection& conn) {
    std::vector<std::pair<std::string, std::string>> indexes;
    auto query =
        BV_TRY(conn.prepare("SELECT name,sql FROM sqlite_schema WHERE type='index' AND sql IS NOT NULL AND "
                            "tbl_name IN ('people','names','facts','relationships','sources','attachments')"));
    BV_TRY_STATUS(query.for_each_row([&](const db::Statement& row) -> Status {
        indexes.emplace_back(BV_TRY(row.get<std::string>(0)), BV_TRY(row.get<std::string>(1)));
        return {};
    }));
    std::vector<std::string> definitions;
    for (auto& [name, definition] : indexes) {
        BV_TRY_STATUS(conn.execute_batch(fmt::format("DROP INDEX \"{}\"", name)));
        definitions.push_back(std::move(definition));
    }
    return definitions;
}

// Asks the system to start writing the file's changed pages to disk now: the secondary indexes
// take a while to build, and the disk writes the rows meanwhile instead of all at the commit's
// sync. Only a hint, on a thread of its own where a busy disk may hold it; the commit still
// syncs everything itself.
void start_writeback(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
}

// Copied through a buffer rather than std::filesystem::copy_file, which words every short write
// as "Input/output error": a full disk must say "No space left on device".
Status copy_import_file(const std::string& path, const fs::path& target) {
    auto in = BV_TRY(files::open_regular_file(path));
    auto out = BV_TRY(files::open_output_file(target, files::OutputFile::Replace));
    std::vector<char> buffer(copy_buffer_size);
    while (true) {
        const std::size_t got = BV_TRY(files::read_some(in.get(), buffer.data(), buffer.size()));
        if (got == 0) break;
        BV_TRY_STATUS(files::write_all(out.get(), buffer.data(), got));
    }
    return out.close();
}

// Everything after the tree's creation: on failure the caller removes the tree.
Status fill_imported_tree(const fs::path& data_dir, const std::string& path, const ParsedGedcom& parsed, ImportIds& ids,
                          const TreeSummary& tree, const ImportProgressSink& progress) {
    const fs::path folder = BV_TRY(db::resolve_tree_folder(data_dir, tree.id));
    BV_TRY_STATUS(copy_import_file(path, folder / import_copy_file_name(path)));
    {
        db::Connection conn = BV_TRY(db::open_tree_db(data_dir, tree.id));
        BV_TRY_STATUS(conn.execute_batch(import_journal_pragma));
        auto transaction = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
        const std::vector<std::string> indexes = BV_TRY(drop_secondary_indexes(conn));
        BV_TRY_STATUS(TreeImport(conn, parsed, ids, path, folder, progress).run());
        const std::future<void> writeback = std::async(std::launch::async | std::launch::deferred, start_writeback,
                                                       folder / db::tree_database_file_name);
        for (const std::string& index : indexes) BV_TRY_STATUS(conn.execute_batch(index));
        send_import_progress(progress, import_phase::finalizing, 0, 0);
        BV_TRY(db::record_change(conn, db::change_summary::imported_gedcom, db::change_kind::import,
                                 {db::make_plain_change_subject(db::subject_kind::tree, tree.name)}));
        BV_TRY_STATUS(transaction.commit());
        BV_TRY_STATUS(conn.execute_batch(tree_journal_pragma));
    }
    return db::mark_tree_ready(data_dir, tree.id);
}

}  // namespace

std::string import_copy_file_name(const std::string& path) {
    const fs::path extension = fs::path(path).filename().extension();
    const std::string& text = extension.native();
    const bool usable = !text.empty() && is_valid_utf8(text);
    return std::string(db::import_copy_prefix) + (usable ? text.substr(1) : std::string("ged"));
}

std::string format_repository_note(const ParsedGedcom& parsed, std::string_view source_xref) {
    const auto repository = parsed.source_repositories.find(source_xref);
    if (repository == parsed.source_repositories.end()) return {};
    const std::string_view xref = repository->second;
    const auto name = parsed.repository_names.find(xref);
    if (name != parsed.repository_names.end() && !name->second.empty())
        return fmt::format("Repository: {} ({})", name->second, xref);
    return fmt::format("Repository: {}", xref);
}

Result<std::string> import_gedcom_into_new_tree(const fs::path& data_dir, const std::string& path,
                                                std::string_view name, const ImportProgressSink& progress) {
    send_import_progress(progress, import_phase::reading, 0, 0);
    const ParsedGedcom parsed = BV_TRY(parse_gedcom_file(path, GedcomSummary::Skipped));
    send_import_progress(progress, import_phase::copying, 0, 0);
    ImportIds ids(parsed);
    // Its guard is held until the tree is ready or removed.
    const db::UnfinishedTree tree = BV_TRY(db::create_unfinished_tree(data_dir, name));
    if (Status filled = fill_imported_tree(data_dir, path, parsed, ids, tree.summary, progress); !filled) {
        (void)db::remove_tree_from_store(data_dir, tree.summary.id);
        return fail(filled.error());
    }
    return tree.summary.id;
}

}  // namespace brevanty
