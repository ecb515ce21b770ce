// The tree core written straight from the rows into its answer text. A 100,000-person tree gives
// tens of megabytes of JSON: building records of many small strings first and writing them after
// costs an allocation per member and a regrowing answer, several times the reading itself.
#include <optional>
#include <string>
#include <vector>

#include "core/json.h"
#include "db/answer_text.h"
#include "db/home_person.h"
#include "db/people.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

// A person's lowest birth and death date texts in byte order.
struct FirstDates {
    std::optional<std::string> birth;
    std::optional<std::string> death;
};

class CoreBuilder {
public:
    Status read_people(Connection& conn) {
        return detail::read_person_rows(conn, detail::Notes::Left, texts_, people_);
    }

    // One pass over the birth and death facts of the whole tree, through their covering index
    // (asking the index once per person costs a random page read each in a large tree).
    Status read_first_dates(Connection& conn) {
        dates_.resize(people_.size());
        detail::IdFinder finder = detail::person_finder(texts_, people_);
        auto stmt = BV_TRY(conn.prepare(
            "SELECT person_id,kind,date_text FROM facts WHERE kind IN ('birth','death') ORDER BY person_id"));
        return stmt.for_each_row([&](const Statement& row) -> Status {
            auto person = finder.find(BV_TRY(row.get<std::string_view>(0)));
            if (!person) return {};
            std::string_view date_text = BV_TRY(row.get<std::string_view>(2));
            // Facts with equal date texts need no tie rule: the text shown is the same either way.
            FirstDates& dates = dates_[*person];
            auto& lowest = BV_TRY(row.get<std::string_view>(1)) == "birth" ? dates.birth : dates.death;
            if (!lowest || date_text < *lowest) lowest = std::string(date_text);
            return {};
        });
    }

    // The answer up to the people's closing bracket, by name in byte order; people of one name
    // keep their storage order.
    std::string write_people(std::size_t room_after) {
        std::string out;
        reserve_advised(out, texts_.size() + people_.size() * person_size_estimate + room_after);
        out += R"({"people":[)";
        const std::vector<std::size_t> order =
            detail::name_order(people_.size(), [&](std::size_t i) { return texts_.view(people_[i].name); });
        for (std::size_t n = 0; n < order.size(); ++n) {
            detail::prefetch_people(texts_, people_, order, n);
            if (n + dates_ahead < order.size()) __builtin_prefetch(&dates_[order[n + dates_ahead]]);
            if (n > 0) out += ',';
            const FirstDates& dates = dates_[order[n]];
            detail::append_person(
                out, texts_, people_[order[n]], [](std::string&) {},
                [&](std::string& facts, detail::Span id_json) {
                    if (dates.birth) append_date_fact(facts, id_json, "birth", *dates.birth);
                    if (dates.birth && dates.death) facts += ',';
                    if (dates.death) append_date_fact(facts, id_json, "death", *dates.death);
                });
        }
        out += ']';
        return out;
    }

private:
    // How far ahead of the person written its dates are asked for, as prefetch_people asks for its row.
    static constexpr std::size_t dates_ahead = 8;
    // About the bytes of a person's member names and two date-only facts.
    static constexpr std::size_t person_size_estimate = detail::person_overhead + 2 * 160;

    // A fact of the light form: no id, place, detail, provenance or source.
    // The person's id is copied from where the person's own object wrote it.
    static void append_date_fact(std::string& out, detail::Span id_json, std::string_view kind,
                                 std::string_view date_text) {
        out += R"({"id":"","personId":)";
        out.append(out, id_json.offset, id_json.size);
        out += R"(,"kind":")";
        out += kind;
        out += R"(","dateText":)";
        json::write_escaped_string(out, date_text);
        out += R"(,"place":"","detail":"","provenance":"","sourceId":null})";
    }

    detail::TextPool texts_;  // every person's texts, one after the other
    std::vector<detail::PersonRow> people_;
    std::vector<FirstDates> dates_;
};

// Every relationship in insertion order, written as the record writer writes it.
Status append_relationships(Connection& conn, std::string& out) {
    out += R"(,"relationships":[)";
    auto stmt =
        BV_TRY(conn.prepare("SELECT id,from_id,to_id,kind,provenance,source_id FROM relationships ORDER BY rowid"));
    bool first = true;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        if (!first) out += ',';
        first = false;
        BV_TRY_STATUS(detail::append_column_members(out, row,
                                                    {{R"({"id":)", 0},
                                                     {R"(,"fromId":)", 1},
                                                     {R"(,"toId":)", 2},
                                                     {R"(,"kind":)", 3},
                                                     {R"(,"provenance":)", 4},
                                                     {R"(,"sourceId":)", 5, true}}));
        out += '}';
        return {};
    }));
    out += ']';
    return {};
}

}  // namespace

Result<std::string> write_tree_core_answer(const std::filesystem::path& data_dir, std::string_view tree_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    CoreBuilder builder;
    BV_TRY_STATUS(builder.read_people(conn));
    BV_TRY_STATUS(builder.read_first_dates(conn));
    // About the bytes of one relationship, for the room left after the people.
    constexpr std::size_t relationship_size_estimate = 200;
    std::string out =
        builder.write_people(BV_TRY(detail::row_count_bound(conn, "relationships")) * relationship_size_estimate);
    BV_TRY_STATUS(append_relationships(conn, out));
    out += R"(,"homePersonId":)";
    if (auto home = BV_TRY(read_home_person(conn))) json::write_escaped_string(out, *home);
    else out += "null";
    out += '}';
    return out;
}

}  // namespace brevanty::db
