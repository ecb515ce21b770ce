#include "db/backfill.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/change_log.h"
#include "db/payloads.h"

namespace brevanty::db {

namespace {

struct ChangeSubjectsRow {
    std::string id;
    std::string summary;
    std::optional<std::string> inverse_json;
    std::string subjects_json;
};

Result<std::vector<ChangeSubjectsRow>> read_change_rows(Connection& conn) {
    Statement stmt = BV_TRY(conn.prepare("SELECT id,summary,inverse_json,subjects_json FROM changes"));
    std::vector<ChangeSubjectsRow> rows;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        rows.push_back(ChangeSubjectsRow{BV_TRY(row.get<std::string>(0)), BV_TRY(row.get<std::string>(1)),
                                         BV_TRY(row.get<std::optional<std::string>>(2)),
                                         BV_TRY(row.get<std::string>(3))});
        return {};
    }));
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
    // All rows are read before the first write.
    auto rows = BV_TRY(read_change_rows(conn));
    for (const auto& row : rows) {
        // A row with subjects is never a candidate again, so a second run writes nothing.
        if (!read_change_subjects_json(row.subjects_json).empty()) continue;
        auto subjects = derive_subjects(conn, row);
        if (subjects.empty()) continue;
        BV_TRY(conn.execute("UPDATE changes SET subjects_json=?1 WHERE id=?2", write_change_subjects_json(subjects),
                            row.id));
    }
    return {};
}

}  // namespace brevanty::db
