// The tree core written straight from the rows into its answer text. A 100,000-person tree gives
// tens of megabytes of JSON: building records of many small strings first and writing them after
// costs an allocation per member and a regrowing answer, several times the reading itself.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <unordered_map>

#include <sys/mman.h>

#include "core/json.h"
#include "db/home_person.h"
#include "db/people.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

// A text in one of the builder's buffers: offsets stay valid while the buffer grows.
struct Span {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Room for a large answer. Its pages come as huge pages where the system offers them on request:
// tens of megabytes written once would otherwise take a page fault every 4 KiB.
void reserve_large(std::string& out, std::size_t bytes) {
    out.reserve(bytes);
    constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;
    auto first = (reinterpret_cast<std::uintptr_t>(out.data()) + huge_page - 1) & ~(huge_page - 1);
    auto last = (reinterpret_cast<std::uintptr_t>(out.data()) + out.capacity()) & ~(huge_page - 1);
    // Only advice: where it is refused the pages are ordinary ones.
    if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// One person of the core: its texts as read (in the builder's text buffer) and its lowest birth
// and death date texts.
struct CorePerson {
    Span id;
    Span name;
    Span living_status;
    Span sex;
    std::optional<Span> preferred_birth_fact_id;
    int64_t version = 0;
    std::optional<std::string> birth;
    std::optional<std::string> death;
};

class CoreBuilder {
public:
    Status read_people(Connection& conn) {
        std::size_t bound = BV_TRY(detail::row_count_bound(conn, "people"));
        people_.reserve(bound);
        texts_.reserve(bound * 80);
        // Storage order: walking the name index instead would fetch every row from a random page.
        auto stmt =
            BV_TRY(conn.prepare("SELECT id,name,living_status,sex,preferred_birth_fact_id,version FROM people"));
        return stmt.for_each_row([&](const Statement& row) -> Status {
            CorePerson& person = people_.emplace_back();
            person.id = keep(BV_TRY(row.get<std::string_view>(0)));
            person.name = keep(BV_TRY(row.get<std::string_view>(1)));
            person.living_status = keep(BV_TRY(row.get<std::string_view>(2)));
            person.sex = keep(BV_TRY(row.get<std::string_view>(3)));
            if (auto preferred = BV_TRY(row.get<std::optional<std::string_view>>(4)))
                person.preferred_birth_fact_id = keep(*preferred);
            person.version = BV_TRY(row.get<int64_t>(5));
            return {};
        });
    }

    // One pass over the birth and death facts of the whole tree, through their covering index
    // (asking the index once per person costs a random page read each in a large tree). The facts
    // come in person id order and are matched against the people in the same order, so no map of
    // ids is built; people imported in one go are stored in that order already.
    Status read_first_dates(Connection& conn) {
        std::vector<std::size_t> by_id(people_.size());
        std::iota(by_id.begin(), by_id.end(), std::size_t{0});
        auto id_of = [&](std::size_t i) { return view(people_[i].id); };
        if (!std::ranges::is_sorted(by_id, {}, id_of)) std::ranges::sort(by_id, {}, id_of);

        auto stmt = BV_TRY(conn.prepare(
            "SELECT person_id,kind,date_text FROM facts WHERE kind IN ('birth','death') ORDER BY person_id"));
        std::size_t next = 0;
        return stmt.for_each_row([&](const Statement& row) -> Status {
            std::string_view person_id = BV_TRY(row.get<std::string_view>(0));
            while (next < by_id.size() && id_of(by_id[next]) < person_id) ++next;
            if (next == by_id.size() || id_of(by_id[next]) != person_id) return {};
            CorePerson& person = people_[by_id[next]];
            std::string_view date_text = BV_TRY(row.get<std::string_view>(2));
            // Facts with equal date texts need no tie rule: the text shown is the same either way.
            auto& lowest = BV_TRY(row.get<std::string_view>(1)) == "birth" ? person.birth : person.death;
            if (!lowest || date_text < *lowest) lowest = std::string(date_text);
            return {};
        });
    }

    // The answer up to the people's closing bracket, by name in byte order; people of one name
    // keep their storage order.
    std::string write_people(std::size_t room_after) {
        std::string out;
        reserve_large(out, texts_.size() + people_.size() * person_size_estimate + room_after);
        out += R"({"people":[)";
        const std::vector<std::size_t> order = name_order();
        for (std::size_t n = 0; n < order.size(); ++n) {
            const CorePerson& person = people_[order[n]];
            if (n > 0) out += ',';
            out += R"({"id":)";
            std::size_t id_start = out.size();
            json::write_escaped_string(out, view(person.id));
            std::size_t id_size = out.size() - id_start;
            out += R"(,"name":)";
            json::write_escaped_string(out, view(person.name));
            out += R"(,"variants":[],"notes":"","livingStatus":)";
            json::write_escaped_string(out, view(person.living_status));
            out += R"(,"sex":)";
            json::write_escaped_string(out, view(person.sex));
            out += R"(,"version":)";
            append_integer(out, person.version);
            out += R"(,"preferredBirthFactId":)";
            if (person.preferred_birth_fact_id) json::write_escaped_string(out, view(*person.preferred_birth_fact_id));
            else out += "null";
            out += R"(,"facts":[)";
            if (person.birth) append_date_fact(out, id_start, id_size, "birth", *person.birth);
            if (person.birth && person.death) out += ',';
            if (person.death) append_date_fact(out, id_start, id_size, "death", *person.death);
            out += "]}";
        }
        out += ']';
        return out;
    }

private:
    // About the bytes of a person's member names and two date-only facts.
    static constexpr std::size_t person_size_estimate = 120 + 2 * 160;

    // Positions of the people by name in byte order, people of one name in storage order. Large
    // trees repeat a few hundred names thousands of times: the distinct names are sorted, and the
    // people placed by their name's rank, so equal names are never compared with each other.
    std::vector<std::size_t> name_order() const {
        std::unordered_map<std::string_view, std::size_t> distinct;
        std::vector<std::size_t> name_of(people_.size());
        for (std::size_t i = 0; i < people_.size(); ++i)
            name_of[i] = distinct.try_emplace(view(people_[i].name), distinct.size()).first->second;

        std::vector<std::string_view> names(distinct.size());
        for (const auto& [name, index] : distinct) names[index] = name;
        std::vector<std::size_t> by_name(names.size());
        std::iota(by_name.begin(), by_name.end(), std::size_t{0});
        std::ranges::sort(by_name, {}, [&](std::size_t index) { return names[index]; });
        std::vector<std::size_t> rank(names.size());
        for (std::size_t r = 0; r < by_name.size(); ++r) rank[by_name[r]] = r;

        // A counting sort by rank keeps storage order within each name.
        std::vector<std::size_t> start(names.size() + 1, 0);
        for (std::size_t name : name_of) ++start[rank[name] + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<std::size_t> order(people_.size());
        for (std::size_t i = 0; i < people_.size(); ++i) order[start[rank[name_of[i]]]++] = i;
        return order;
    }

    Span keep(std::string_view text) {
        Span span{texts_.size(), text.size()};
        texts_ += text;
        return span;
    }

    std::string_view view(Span span) const { return std::string_view(texts_).substr(span.offset, span.size); }

    static void append_integer(std::string& out, int64_t value) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
    }

    // A fact of the light form: no id, place, detail, provenance or source.
    // The person's id is copied from where the person's own object wrote it.
    static void append_date_fact(std::string& out, std::size_t id_start, std::size_t id_size, std::string_view kind,
                                 std::string_view date_text) {
        out += R"({"id":"","personId":)";
        out.append(out, id_start, id_size);
        out += R"(,"kind":")";
        out += kind;
        out += R"(","dateText":)";
        json::write_escaped_string(out, date_text);
        out += R"(,"place":"","detail":"","provenance":"","sourceId":null})";
    }

    std::vector<CorePerson> people_;
    std::string texts_;  // every person's texts, one after the other
};

// Every relationship in insertion order, written as the record writer writes it.
Status append_relationships(Connection& conn, std::string& out) {
    out += R"(,"relationships":[)";
    auto stmt =
        BV_TRY(conn.prepare("SELECT id,from_id,to_id,kind,provenance,source_id FROM relationships ORDER BY rowid"));
    bool first = true;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        std::string_view id = BV_TRY(row.get<std::string_view>(0));
        std::string_view from_id = BV_TRY(row.get<std::string_view>(1));
        std::string_view to_id = BV_TRY(row.get<std::string_view>(2));
        std::string_view kind = BV_TRY(row.get<std::string_view>(3));
        std::string_view provenance = BV_TRY(row.get<std::string_view>(4));
        std::optional<std::string_view> source_id = BV_TRY(row.get<std::optional<std::string_view>>(5));
        if (!first) out += ',';
        first = false;
        out += R"({"id":)";
        json::write_escaped_string(out, id);
        out += R"(,"fromId":)";
        json::write_escaped_string(out, from_id);
        out += R"(,"toId":)";
        json::write_escaped_string(out, to_id);
        out += R"(,"kind":)";
        json::write_escaped_string(out, kind);
        out += R"(,"provenance":)";
        json::write_escaped_string(out, provenance);
        out += R"(,"sourceId":)";
        if (source_id) json::write_escaped_string(out, *source_id);
        else out += "null";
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
