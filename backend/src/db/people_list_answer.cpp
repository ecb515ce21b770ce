// The list of every person written straight from the rows into its answer text: a 100,000-person
// tree gives about 90 MB of JSON, and records of many small strings in between would cost an
// allocation per member and every byte touched twice. Each fact is written to JSON once as it is
// read, and copied into its place in the answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json.h"
#include "core/parallel.h"
#include "db/answer_text.h"
#include "db/people.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

using detail::Span;

// A name variant of one person.
struct ListedVariant {
    std::size_t person = 0;
    Span value;
};

// A fact of one person. The pool of its stretch of rows holds, one after the other, the kind and
// date text as read (for the order), the id as written, and the members after `personId` as
// written.
struct ListedFact {
    std::size_t person = 0;
    std::size_t stretch = 0;
    std::size_t offset = 0;
    std::size_t kind_size = 0;
    std::size_t date_size = 0;
    std::size_t id_size = 0;
    std::size_t rest_size = 0;
};

// The items of each person, grouped: those of person p are at order[start[p]] up to
// order[start[p + 1]], in the order they were read.
struct Groups {
    std::vector<std::size_t> start;
    std::vector<std::size_t> order;
};

template <typename Item>
Groups group_by_person(std::size_t people, const std::vector<Item>& items) {
    Groups groups{std::vector<std::size_t>(people + 1, 0), std::vector<std::size_t>(items.size())};
    for (const Item& item : items) ++groups.start[item.person + 1];
    for (std::size_t p = 0; p < people; ++p) groups.start[p + 1] += groups.start[p];
    std::vector<std::size_t> next(groups.start.begin(), groups.start.end() - 1);
    for (std::size_t i = 0; i < items.size(); ++i) groups.order[next[items[i].person]++] = i;
    return groups;
}

class PeopleListBuilder {
public:
    Status read_people(Connection& conn) {
        return detail::read_person_rows(conn, detail::Notes::Read, texts_, people_);
    }

    // Every row of names and facts in storage order; rows of no listed person are passed over.
    Status read_variants_and_facts(Connection& conn) {
        if (people_.empty()) return {};
        detail::IdFinder finder = detail::person_finder(texts_, people_);
        auto names = BV_TRY(conn.prepare("SELECT person_id,value FROM names"));
        BV_TRY_STATUS(names.for_each_row([&](const Statement& row) -> Status {
            auto person = finder.find(BV_TRY(row.get<std::string_view>(0)));
            if (person) variants_.push_back({*person, texts_.keep(BV_TRY(row.get<std::string_view>(1)))});
            return {};
        }));

        return read_facts(conn, finder);
    }
    // The answer: people by name in byte order (people of one name in storage order), each with
    // its variants ascending and its facts by kind, then date text (ties in storage order).
    std::string write() {
        Groups variants = group_by_person(people_.size(), variants_);
        Groups facts = group_by_person(people_.size(), facts_);
        sort_groups(variants, [&](std::size_t i) { return texts_.view(variants_[i].value); });
        sort_groups(facts, [&](std::size_t i) { return std::tuple(kind_of(facts_[i]), date_of(facts_[i])); });

        std::string out;
        reserve_advised(out, answer_size_estimate());
        out += '[';
        const std::vector<std::size_t> order =
            detail::name_order(people_.size(), [&](std::size_t i) { return texts_.view(people_[i].name); });
        for (std::size_t n = 0; n < order.size(); ++n) {
            detail::prefetch_people(texts_, people_, order, n);
            prefetch_facts(facts, order, n);
            if (n > 0) out += ',';
            const std::size_t p = order[n];
            detail::append_person(
                out, texts_, people_[p],
                [&](std::string& text) {
                    for (std::size_t k = variants.start[p]; k < variants.start[p + 1]; ++k) {
                        if (k > variants.start[p]) text += ',';
                        json::write_escaped_string(text, texts_.view(variants_[variants.order[k]].value));
                    }
                },
                [&](std::string& text, Span id_json) {
                    for (std::size_t k = facts.start[p]; k < facts.start[p + 1]; ++k) {
                        if (k > facts.start[p]) text += ',';
                        append_fact(text, facts_[facts.order[k]], id_json);
                    }
                });
        }
        out += ']';
        return out;
    }

private:
    // About the bytes of one fact as read and written, without its person's id.
    static constexpr std::size_t fact_size_estimate = 200;
    // A large tree's facts are read in stretches of rowids on up to this many threads, each
    // stretch on a connection of its own: reading the rows is most of the reading.
    static constexpr std::size_t most_stretches = 4;
    static constexpr std::size_t rows_per_stretch = 50'000;

    // The facts read from one stretch of rowids.
    struct Stretch {
        detail::TextPool texts;
        std::vector<ListedFact> facts;
        Status read;
    };

    Status read_facts(Connection& conn, const detail::IdFinder& finder) {
        const std::size_t bound = BV_TRY(detail::row_count_bound(conn, "facts"));
        const std::size_t count = std::clamp<std::size_t>(bound / rows_per_stretch, 1, most_stretches);
        stretches_ = std::vector<Stretch>(count);
        auto read_stretch = [this, &finder, bound, count](std::size_t index, Connection& on) {
            // The first stretch starts below every rowid, the last one ends above them all.
            const int64_t first = index == 0 ? INT64_MIN : static_cast<int64_t>(bound * index / count);
            const int64_t last = index + 1 == count ? INT64_MAX : static_cast<int64_t>(bound * (index + 1) / count);
            stretches_[index].read = read_fact_rows(on, finder, index, first, last, bound / count + 1);
        };
        // The calling thread reads on its own connection, every other one on a connection of its own.
        const std::string file = detail::database_file(conn);
        for_each_chunk(count, {.threads = count, .items_per_chunk = 1},
                       [&](std::size_t thread, std::size_t index, std::size_t, std::size_t) {
                           if (thread == 0) return read_stretch(index, conn);
                           auto own = detail::open_again(file);
                           if (own) read_stretch(index, *own);
                           else stretches_[index].read = fail(std::move(own.error()));
                       });
        // A fault in an earlier stretch is the one a single pass would have met first.
        std::size_t total = 0;
        for (const Stretch& stretch : stretches_) {
            BV_TRY_STATUS(stretch.read);
            total += stretch.facts.size();
        }
        reserve_advised(facts_, total);
        for (Stretch& stretch : stretches_) {
            facts_.insert(facts_.end(), stretch.facts.begin(), stretch.facts.end());
            stretch.facts = {};
        }
        return {};
    }

    // The facts of the rowids in (first, last], in storage order.
    Status read_fact_rows(Connection& conn, const detail::IdFinder& finder, std::size_t index, int64_t first,
                          int64_t last, std::size_t rows) {
        Stretch& stretch = stretches_[index];
        reserve_advised(stretch.facts, rows);
        stretch.texts.reserve(rows * fact_size_estimate);
        auto facts = BV_TRY(
            conn.prepare("SELECT " + std::string(detail::fact_columns) + " FROM facts WHERE rowid>?1 AND rowid<=?2"));
        BV_TRY_STATUS(facts.bind_all(first, last));
        std::size_t found_last = 0;
        return facts.for_each_row([&](const Statement& row) -> Status {
            auto person = finder.find(BV_TRY(row.get<std::string_view>(1)), found_last);
            return person ? read_fact(row, *person, index) : Status{};
        });
    }

    // The members around a fact's id and its person's id: {"id":…,"personId":…
    static constexpr std::size_t fact_head_size = 19;

    Status read_fact(const Statement& row, std::size_t person, std::size_t index) {
        // The columns in their order but the person's id, which was read first to find the person.
        std::string_view id = BV_TRY(row.get<std::string_view>(0));
        std::string_view kind = BV_TRY(row.get<std::string_view>(2));
        std::string_view date_text = BV_TRY(row.get<std::string_view>(3));

        Stretch& stretch = stretches_[index];
        ListedFact& fact = stretch.facts.emplace_back();
        fact.person = person;
        fact.stretch = index;
        fact.offset = stretch.texts.size();
        fact.kind_size = stretch.texts.keep(kind).size;
        fact.date_size = stretch.texts.keep(date_text).size;
        fact.id_size = stretch.texts.write([&](std::string& text) { json::write_escaped_string(text, id); }).size;
        Status written;
        fact.rest_size = stretch.texts
                             .write([&](std::string& text) {
                                 written = detail::append_column_members(text, row,
                                                                         {{R"(,"kind":)", 2},
                                                                          {R"(,"dateText":)", 3},
                                                                          {R"(,"place":)", 4},
                                                                          {R"(,"detail":)", 5},
                                                                          {R"(,"provenance":)", 6},
                                                                          {R"(,"sourceId":)", 7, true}});
                                 text += '}';
                             })
                             .size;
        return written;
    }

    std::string_view fact_text(const ListedFact& fact, std::size_t offset, std::size_t size) const {
        return stretches_[fact.stretch].texts.view(Span{offset, size});
    }
    std::string_view kind_of(const ListedFact& fact) const { return fact_text(fact, fact.offset, fact.kind_size); }
    std::string_view date_of(const ListedFact& fact) const {
        return fact_text(fact, fact.offset + fact.kind_size, fact.date_size);
    }

    // {"id":…,"personId":…, then the rest as written; the person's id is copied from where the
    // person's own object wrote it.
    void append_fact(std::string& out, const ListedFact& fact, Span person_id_json) const {
        const std::size_t id_offset = fact.offset + fact.kind_size + fact.date_size;
        out += R"({"id":)";
        out += fact_text(fact, id_offset, fact.id_size);
        out += R"(,"personId":)";
        out.append(out, person_id_json.offset, person_id_json.size);
        out += fact_text(fact, id_offset + fact.id_size, fact.rest_size);
    }

    // The facts of the people written soon, as prefetch_people asks for their rows: where each
    // person's facts are listed, their entries, and the texts of the first of them.
    void prefetch_facts(const Groups& facts, const std::vector<std::size_t>& order, std::size_t n) const {
        constexpr std::size_t starts_ahead = 16;
        constexpr std::size_t entries_ahead = 8;
        constexpr std::size_t texts_ahead = 4;
        constexpr std::size_t cache_line = 64;
        if (n + starts_ahead < order.size()) __builtin_prefetch(&facts.start[order[n + starts_ahead]]);
        auto first_fact = [&](std::size_t ahead) -> const std::size_t* {
            if (n + ahead >= order.size()) return nullptr;
            const std::size_t p = order[n + ahead];
            return facts.start[p] < facts.start[p + 1] ? &facts.order[facts.start[p]] : nullptr;
        };
        if (const std::size_t* fact = first_fact(entries_ahead)) __builtin_prefetch(&facts_[*fact]);
        if (const std::size_t* fact = first_fact(texts_ahead)) {
            const char* text = fact_text(facts_[*fact], facts_[*fact].offset, 1).data();
            for (std::size_t line = 0; line < 4; ++line) __builtin_prefetch(text + line * cache_line);
        }
    }

    // Sorts the items of each person by the key; equal keys keep the order they were read in.
    template <typename Key>
    static void sort_groups(Groups& groups, Key&& key) {
        auto order = groups.order.begin();
        for (std::size_t p = 0; p + 1 < groups.start.size(); ++p) {
            auto first = order + static_cast<std::ptrdiff_t>(groups.start[p]);
            auto last = order + static_cast<std::ptrdiff_t>(groups.start[p + 1]);
            if (last - first > 1)
                std::sort(first, last,
                          [&](std::size_t a, std::size_t b) { return std::tuple(key(a), a) < std::tuple(key(b), b); });
        }
    }

    // The texts as written take at most a few bytes more than read; escapes beyond that only
    // make the answer grow once.
    std::size_t answer_size_estimate() const {
        std::size_t facts = 0;
        for (const Stretch& stretch : stretches_) facts += stretch.texts.size();
        for (const ListedFact& fact : facts_)
            facts += fact_head_size + texts_.view(people_[fact.person].id).size() + 2 - fact.kind_size - fact.date_size;
        return 2 + texts_.size() + texts_.size() / 8 + people_.size() * detail::person_overhead + facts +
               variants_.size() * 3;
    }

    detail::TextPool texts_;          // the people's texts and the variants, as read
    std::vector<Stretch> stretches_;  // see ListedFact
    std::vector<detail::PersonRow> people_;
    std::vector<ListedVariant> variants_;
    std::vector<ListedFact> facts_;
};

}  // namespace

Result<std::string> write_people_list_answer(const std::filesystem::path& data_dir, std::string_view tree_id,
                                             std::optional<std::string_view> text) {
    if (people_search_pattern(text) != every_name_pattern)
        return json::to_json(BV_TRY(search_people(data_dir, tree_id, text)));
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    PeopleListBuilder builder;
    BV_TRY_STATUS(builder.read_people(conn));
    BV_TRY_STATUS(builder.read_variants_and_facts(conn));
    return builder.write();
}

}  // namespace brevanty::db
