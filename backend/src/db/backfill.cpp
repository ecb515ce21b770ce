#include "db/backfill.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/change_log.h"
#include "db/payloads.h"
#include "db/rows.h"

#include <unicode/utf8.h>

namespace brevanty::db {

namespace detail {

namespace {

// Scans one JSON string at `at` (its opening quote) in the forms our writer produces; false for
// anything else, which then goes to the full reader.
bool skip_plain_string(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] != '"') return false;
    ++at;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    while (at < text.size()) {
        unsigned char c = bytes[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c < 0x20) return false;
        if (c == '\\') {
            if (at + 1 >= text.size()) return false;
            char e = text[at + 1];
            if (e == 'u') {
                // Only the \u00xx escapes of control characters; other escapes take the long way.
                if (at + 5 >= text.size() || text.substr(at + 2, 2) != "00" ||
                    (text[at + 4] != '0' && text[at + 4] != '1') ||
                    !std::isxdigit(static_cast<unsigned char>(text[at + 5])))
                    return false;
                at += 6;
                continue;
            }
            if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) return false;
            at += 2;
            continue;
        }
        if (c < 0x80) {
            ++at;
            continue;
        }
        auto offset = static_cast<int32_t>(at);
        UChar32 code;
        U8_NEXT(bytes, offset, length, code);
        if (code < 0) return false;
        at = static_cast<std::size_t>(offset);
    }
    return false;
}

bool skip_literal(std::string_view text, std::size_t& at, std::string_view literal) {
    if (text.substr(at, literal.size()) != literal) return false;
    at += literal.size();
    return true;
}

}  // namespace

// Whether the text is a non-empty subject list exactly as the change-log writer writes it. Such a
// text always reads as a non-empty list, so this answers most rows without building a JSON tree.
bool is_written_subject_list(std::string_view text) {
    std::size_t at = 0;
    if (!skip_literal(text, at, "[")) return false;
    do {
        if (!skip_literal(text, at, "{\"kind\":") || !skip_plain_string(text, at)) return false;
        if (!skip_literal(text, at, ",\"id\":")) return false;
        if (!skip_literal(text, at, "null") && !skip_plain_string(text, at)) return false;
        if (!skip_literal(text, at, ",\"label\":") || !skip_plain_string(text, at)) return false;
        if (skip_literal(text, at, ",\"role\":") && !skip_plain_string(text, at)) return false;
        if (!skip_literal(text, at, "}")) return false;
    } while (skip_literal(text, at, ","));
    return skip_literal(text, at, "]") && at == text.size();
}

}  // namespace detail

namespace {

struct ChangeSubjectsRow {
    std::string id;
    std::string summary;
    std::optional<std::string> inverse_json;
};

bool has_no_subjects(std::string_view subjects_json) {
    return !detail::is_written_subject_list(subjects_json) && read_change_subjects_json(subjects_json).empty();
}

// The rows whose subjects read as an empty list (or not at all). Only the subjects text of every
// row is looked at, without a copy; the other columns are read for the candidates alone, since on
// a tree with a long history nearly every row already has its subjects.
Result<std::vector<ChangeSubjectsRow>> read_candidate_rows(Connection& conn) {
    std::vector<int64_t> candidates;
    {
        Statement stmt = BV_TRY(conn.prepare("SELECT rowid,subjects_json FROM changes"));
        BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
            if (has_no_subjects(BV_TRY(row.get<std::string_view>(1))))
                candidates.push_back(BV_TRY(row.get<int64_t>(0)));
            return {};
        }));
    }
    std::vector<ChangeSubjectsRow> rows;
    if (candidates.empty()) return rows;
    Statement stmt = BV_TRY(conn.prepare("SELECT id,summary,inverse_json FROM changes WHERE rowid=?1"));
    for (int64_t rowid : candidates) {
        BV_TRY_STATUS(stmt.bind(1, rowid));
        BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
            rows.push_back(ChangeSubjectsRow{BV_TRY(row.get<std::string>(0)), BV_TRY(row.get<std::string>(1)),
                                             BV_TRY(row.get<std::optional<std::string>>(2))});
            return {};
        }));
        stmt.reset();
    }
    return rows;
}

std::vector<ChangeSubject> subjects_of_merge(const json::Value& inverse) {
    auto undo = json::read_value<MergeUndo>(inverse, json::Mode::Stored);
    if (!undo || undo->kind != merge_undo_kind) return {};
    const MergeSnapshot& snapshot = undo->snapshot;
    return {make_role_change_subject(snapshot.survivor.id, snapshot.survivor.name, "Kept"),
            make_role_change_subject(snapshot.duplicate.id, snapshot.duplicate.name, "Merged")};
}

// The person of an approved fact change, under the name the person has now.
std::vector<ChangeSubject> subjects_of_fact(Connection& conn, const json::Value& inverse) {
    auto fact = json::read_value<Fact>(inverse, json::Mode::Stored);
    if (!fact) return {};
    auto subject = person_change_subject_by_id(conn, fact->person_id);
    if (!subject) return {};
    return {std::move(*subject)};
}

std::vector<ChangeSubject> named_people(std::initializer_list<std::string_view> names) {
    std::vector<ChangeSubject> subjects;
    for (auto name : names) subjects.push_back(make_plain_change_subject(subject_kind::person, name));
    return subjects;
}

// "Ann — spouse — Bo": the first and the third part; any other split names nobody.
std::vector<ChangeSubject> relationship_ends(std::string_view text) {
    constexpr std::string_view separator = " \u2014 ";
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    if (parts.size() != 3 || parts[0].empty() || parts[2].empty()) return {};
    return named_people({parts[0], parts[2]});
}

// "photo.jpg to Ann": the person after the last " to ".
std::vector<ChangeSubject> attachment_owner(std::string_view text) {
    constexpr std::string_view separator = " to ";
    std::size_t at = text.rfind(separator);
    if (at == std::string_view::npos || at + separator.size() == text.size()) return {};
    return named_people({text.substr(at + separator.size())});
}

std::vector<ChangeSubject> whole_text(std::string_view text) {
    return named_people({text});
}

// Summaries of the change log before it kept subjects named the people after a prefix.
struct SummaryRule {
    std::string_view prefix;
    std::vector<ChangeSubject> (*subjects)(std::string_view rest);
};

constexpr std::array<SummaryRule, 6> summary_rules{{
    {"Added person: ", whole_text},
    {"Edited person: ", whole_text},
    {"Set home person: ", whole_text},
    {"Added relationship: ", relationship_ends},
    {"Removed relationship: ", relationship_ends},
    {"Attached media: ", attachment_owner},
}};

std::vector<ChangeSubject> subjects_of_summary(std::string_view summary) {
    for (const auto& rule : summary_rules) {
        if (summary.size() > rule.prefix.size() && summary.starts_with(rule.prefix))
            return rule.subjects(summary.substr(rule.prefix.size()));
    }
    return {};
}

// The first rule that yields any subject: the merge's undo data, the fact's person, the summary.
std::vector<ChangeSubject> derive_subjects(Connection& conn, const ChangeSubjectsRow& row) {
    if (row.inverse_json) {
        // Undo data that is not JSON is no error: the rules that read it are simply not taken.
        if (auto inverse = json::parse(*row.inverse_json)) {
            if (auto subjects = subjects_of_merge(*inverse); !subjects.empty()) return subjects;
            if (auto subjects = subjects_of_fact(conn, *inverse); !subjects.empty()) return subjects;
        }
    }
    return subjects_of_summary(row.summary);
}

}  // namespace

Status backfill_change_subjects(Connection& conn) {
    // All candidates are read before the first write. A row with subjects is never a candidate
    // again, so a second run writes nothing.
    auto rows = BV_TRY(read_candidate_rows(conn));
    for (const auto& row : rows) {
        auto subjects = derive_subjects(conn, row);
        if (subjects.empty()) continue;
        BV_TRY(conn.execute("UPDATE changes SET subjects_json=?1 WHERE id=?2", write_change_subjects_json(subjects),
                            row.id));
    }
    return {};
}

}  // namespace brevanty::db
