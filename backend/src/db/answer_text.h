// What the whole-tree answers written straight from the rows share (the tree core and the list of
// people): texts kept in one buffer instead of a string each, the people's rows, their order by
// name, and a person's object written the way the record writer writes it. A 100,000-person tree
// gives tens of megabytes of JSON; records of many small strings would cost an allocation per
// member and memory touched twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/parallel.h"
#include "core/result.h"
#include "db/rows.h"
#include "db/sqlite.h"

namespace brevanty::db::detail {

// A text in a TextPool: offsets stay valid while the pool grows.
struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Many small texts one after the other in one buffer.
class TextPool {
public:
    void reserve(std::size_t bytes);
    Span keep(std::string_view text) {
        Span span{text_.size(), text.size()};
        text_ += text;
        return span;
    }
    // A text written in place by `write(std::string&)`, which may only append.
    template <typename Write>
    Span write(Write&& write) {
        const std::size_t start = text_.size();
        write(text_);
        return Span{start, text_.size() - start};
    }
    std::string_view view(Span span) const { return std::string_view(text_).substr(span.offset, span.size); }
    std::size_t size() const { return text_.size(); }

private:
    std::string text_;
};

void append_integer(std::string& out, int64_t value);

// A member of a record whose value is a text column of the row: what comes before the value (a
// comma or a brace, the key and the colon), the column, and whether it may hold null.
struct ColumnMember {
    std::string_view prefix;
    int column = 0;
    bool nullable = false;
};

// The members one after the other, each value read from the row and escaped as the record
// writer escapes it. The first column that holds no text (nor null where allowed) fails as any
// read of it would.
Status append_column_members(std::string& out, const Statement& row, std::initializer_list<ColumnMember> members);

// One person's columns as read, its texts in a pool.
struct PersonRow {
    Span id;
    Span name;
    Span notes;  // empty where the notes are not read
    Span living_status;
    Span sex;
    std::optional<Span> preferred_birth_fact_id;
    int64_t version = 0;
};

enum class Notes { Read, Left };

// Every person in storage order (walking the name index instead would fetch every row from a
// random page), the list sized for the table up front.
Status read_person_rows(Connection& conn, Notes notes, TextPool& texts, std::vector<PersonRow>& people);

// People are written by name, far from their storage order: each one's row and texts would be
// a wait for memory. While person n is written, the row of person n + 16 and the texts of
// person n + 8 are asked for.
inline void prefetch_people(const TextPool& texts, const std::vector<PersonRow>& people,
                            const std::vector<std::size_t>& order, std::size_t n) {
    constexpr std::size_t rows_ahead = 16;
    constexpr std::size_t texts_ahead = 8;
    if (n + rows_ahead < order.size()) __builtin_prefetch(&people[order[n + rows_ahead]]);
    if (n + texts_ahead < order.size()) __builtin_prefetch(texts.view(people[order[n + texts_ahead]].id).data());
}

// The people of a list by id: their ids, which must outlive the finder.
IdFinder person_finder(const TextPool& texts, const std::vector<PersonRow>& people);

// The file of a connection's database, and another connection to it for a read on another
// thread (asked for the file first, on the thread that owns the first connection). Reads of a
// whole tree that are not one transaction may run side by side: each statement of them sees the
// tree of its own moment either way.
std::string database_file(Connection& conn);
Result<Connection> open_again(const std::string& file);

// A person's object as the record writer writes it: `{"id":…,"name":…,"variants":[`, the
// variants, `],"notes":…` up to `"facts":[`, the facts, `]}`. `write_variants(out)` writes the
// variants' texts; `write_facts(out, id_json)` the facts, given the person's id as written.
template <typename Variants, typename Facts>
void append_person(std::string& out, const TextPool& texts, const PersonRow& person, Variants&& write_variants,
                   Facts&& write_facts) {
    out += R"({"id":)";
    const std::size_t id_start = out.size();
    json::write_escaped_string(out, texts.view(person.id));
    const std::size_t id_size = out.size() - id_start;
    out += R"(,"name":)";
    json::write_escaped_string(out, texts.view(person.name));
    out += R"(,"variants":[)";
    write_variants(out);
    out += R"(],"notes":)";
    json::write_escaped_string(out, texts.view(person.notes));
    out += R"(,"livingStatus":)";
    json::write_escaped_string(out, texts.view(person.living_status));
    out += R"(,"sex":)";
    json::write_escaped_string(out, texts.view(person.sex));
    out += R"(,"version":)";
    append_integer(out, person.version);
    out += R"(,"preferredBirthFactId":)";
    if (person.preferred_birth_fact_id) json::write_escaped_string(out, texts.view(*person.preferred_birth_fact_id));
    else out += "null";
    out += R"(,"facts":[)";
    write_facts(out, Span{id_start, id_size});
    out += "]}";
}

// About the bytes of a person's member names, brackets and quotes.
inline constexpr std::size_t person_overhead = 128;

}  // namespace brevanty::db::detail
