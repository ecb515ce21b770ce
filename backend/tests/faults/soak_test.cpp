// A seeded random run of commands through the dispatcher (edits, imports, undo, review actions,
// place decisions), checking after each one that the change log and the revision agree, that
// every link and preferred birth fact points at something that exists, and that the databases
// are sound. BREVANTY_SOAK_SEED and BREVANTY_SOAK_STEPS replay or lengthen a run
// (scripts/soak.sh runs the long one).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "commands/store_test.h"
#include "db/store.h"
#include "db/support.h"
#include "db/work_area.h"
#include "store_snapshot.h"

using namespace brevanty;
using namespace brevanty::commands::testing;

namespace {

using json::Value;

// Used when BREVANTY_SOAK_SEED is unset or empty, so that a default run always issues the same
// sequence of commands.
constexpr std::uint64_t kDefaultSeed = 20261213;
constexpr int kDefaultSteps = 400;
// Once a tree reaches this many people, one_step stops adding people and deletes instead.
constexpr std::size_t kMostPeople = 60;
// Imports only happen while there are fewer trees than this.
constexpr std::size_t kMostTrees = 4;
// Every this many steps the program starts again, and its clean-up must leave every tree whole.
constexpr int kStepsPerStart = 25;

// An unset or empty variable gives the fallback; any other text goes through strtoull in base 10,
// so text with no leading digits reads as 0.
std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

Value str(std::string text) {
    return Value::make_string(std::move(text));
}
Value num(int64_t n) {
    return Value::make_integer(n);
}
// Builds a Float value field by field; it is used only for latitude and longitude.
Value real(double n) {
    Value v;
    v.kind = Value::Kind::Float;
    v.number = n;
    return v;
}
Value obj(std::vector<json::Member> members) {
    return Value::make_object(std::move(members));
}
Value arr(std::vector<Value> items) {
    return Value::make_array(std::move(items));
}
// Serializes a value to the JSON text that run takes as its arguments.
std::string text_of(const Value& v) {
    json::Writer w;
    w.value(v);
    return w.text();
}
// A missing member, or one that is not a string, reads as "", so a copied fact keeps empty fields
// rather than failing.
std::string member(const Value& v, std::string_view key) {
    const Value* m = v.find(key);
    return m && m->is_string() ? m->string : std::string();
}
// A null pointer gives -1. An Unsigned value is read from unsigned_, and every other kind from
// integer.
int64_t number_of(const Value* v) {
    if (!v) return -1;
    return v->kind == Value::Kind::Unsigned ? static_cast<int64_t>(v->unsigned_) : v->integer;
}

// The import data: I1 has two births with different places, I2 dies before being born, and I3 and
// I4 have the same name, birth date and place.
const char* const kSmallGedcom =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Tom /Reed/\n1 BIRT\n2 DATE 1 JAN 1880\n2 PLAC Leeds\n1 BIRT\n2 DATE 1881\n2 PLAC York\n"
    "0 @I2@ INDI\n1 NAME Ada /Reed/\n1 BIRT\n2 DATE 1882\n1 DEAT\n2 DATE 1870\n"
    "0 @I3@ INDI\n1 NAME Kit /Reed/\n1 BIRT\n2 DATE 1905\n2 PLAC York\n"
    "0 @I4@ INDI\n1 NAME Kit /Reed/\n1 BIRT\n2 DATE 1905\n2 PLAC York\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1904\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 TRLR\n";

// What one tree's counters read after a step.
struct Counters {
    // Both stay -1 when their query returns no row, because count gives -1 then.
    int64_t revision = -1;
    int64_t changes = -1;
    bool operator==(const Counters&) const = default;
};

// Keeps the random source, the list of trees and the current tree. Every read of a tree goes
// straight to its SQLite file, not through the dispatcher.
class Soak : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        seed = env_number("BREVANTY_SOAK_SEED", kDefaultSeed);
        steps = static_cast<int>(env_number("BREVANTY_SOAK_STEPS", kDefaultSteps));
        rng.seed(seed);
        gedcom = root / "small.ged";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any import reads it.
        std::ofstream(gedcom) << kSmallGedcom;
        trees.push_back(create("Soak"));
    }

    // ---- reading the store directly -------------------------------------------------------

    std::filesystem::path tree_file(const std::string& id) const { return data_dir / "trees" / id / "tree.sqlite"; }

    // The first column of each row of a query on a tree, as text. The connection is opened as the
    // program opens its own (read-write, with a busy time-out), so reading never meets a state
    // that only a read-only connection would refuse; a failure is kept in read_error.
    std::vector<std::string> column(const std::string& id, const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        auto failed = [&] { read_error += sql + ": " + (db ? sqlite3_errmsg(db) : "cannot open") + "; "; };
        // Read-write to match the program's own connections; if the open fails, failed() still
        // reports the handle's message when one was returned.
        if (sqlite3_open_v2(tree_file(id).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            failed();
        } else {
            // Waits up to 8000 ms on a lock instead of failing at once with busy.
            sqlite3_busy_timeout(db, 8000);
            sqlite3_stmt* stmt = nullptr;
            int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
            // rc is reset to SQLITE_OK after each row so the loop goes on. It stops on SQLITE_DONE
            // or an error, and a failed prepare also leaves rc other than DONE and is reported.
            while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const auto* t = sqlite3_column_text(stmt, 0);
                out.emplace_back(t ? reinterpret_cast<const char*>(t) : "<null>");
                rc = SQLITE_OK;
            }
            if (rc != SQLITE_DONE) failed();
            sqlite3_finalize(stmt);
        }
        // Also runs when the open failed, because sqlite3_open_v2 can return a handle that must
        // still be closed.
        sqlite3_close(db);
        return out;
    }
    // -1 when there is no row; a NULL first column reads as "<null>", which atoll turns into 0.
    int64_t count(const std::string& id, const std::string& sql) {
        auto rows = column(id, sql);
        return rows.empty() ? -1 : std::atoll(rows[0].c_str());
    }
    // tree_faults requires the two numbers to be equal, and the test checks that each step raises
    // both by the same amount.
    Counters counters(const std::string& id) {
        return {count(id, "SELECT value FROM meta WHERE key='revision'"), count(id, "SELECT count(*) FROM changes")};
    }

    // ---- picking --------------------------------------------------------------------------

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // pick(100) gives 0..99, so chance(30) is true for 30 of the 100 values.
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T>
    const T& any(const std::vector<T>& items) {
        // Picks a uniform index; callers pass lists that are not empty.
        return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
    }

    // Sorted by id so that the same seed picks the same people when a run is replayed.
    std::vector<std::string> people_ids() { return column(current, "SELECT id FROM people ORDER BY id"); }
    std::vector<std::string> fact_ids() { return column(current, "SELECT id FROM facts ORDER BY id"); }

    // The year is 1780..1979. Of the five cases, 0 gives "ABT year", 1 gives a day in March, 2
    // gives an empty date, and 3 and 4 both give a plain year (2 in 5).
    std::string random_date() {
        const int year = 1780 + pick(200);
        switch (pick(5)) {
            case 0: return "ABT " + std::to_string(year);
            case 1: return std::to_string(1 + pick(28)) + " MAR " + std::to_string(year);
            case 2: return "";
            default: return std::to_string(year);
        }
    }
    // Includes an empty place and one made only of spaces, alongside places with several parts.
    std::string random_place() {
        static const std::vector<std::string> places{
            "Boston", "Salem", "Leeds", "York", "Paris, France", "", "Springfield", "Lynn, Essex, Massachusetts", "  "};
        return any(places);
    }
    // "birth" appears twice, so 2 of 7 facts are births. Passing an id makes the fact replace that
    // existing fact.
    Value random_fact(std::optional<std::string> id = std::nullopt) {
        static const std::vector<std::string> kinds{"birth",     "birth",  "death",     "marriage",
                                                    "residence", "burial", "occupation"};
        std::vector<json::Member> m;
        if (id) m.emplace_back("id", str(*id));
        m.emplace_back("kind", str(any(kinds)));
        m.emplace_back("dateText", str(random_date()));
        m.emplace_back("place", str(random_place()));
        m.emplace_back("detail", str(chance(20) ? "note" : ""));
        return obj(std::move(m));
    }
    // "Ann Lee" appears twice, and "John Hale"/"Jon Hale" differ by one letter, so names often
    // match or nearly match.
    std::string random_name() {
        static const std::vector<std::string> names{"John Hale", "Mary Hale", "Ann Lee",  "Tom Reed", "Ada Reed",
                                                    "Jon Hale",  "Ida Marsh", "Kit Reed", "Ann Lee"};
        return any(names);
    }

    // ---- the actions: each answers the command, its answer and how many change entries a
    // success adds (-1: it must not be a success) ---------------------------------------------

    struct Outcome {
        std::string command;
        std::string args;
        Answer answer;
        // The number of change entries a success should add: 0 for commands that log nothing, -1
        // for a call that has to fail.
        int logged = 1;
    };

    // Serializes the arguments once and keeps the text for the log of recent commands.
    Outcome send(const std::string& command, const Value& args, int logged = 1) {
        const std::string text = text_of(args);
        return {command, text, run(command, text), logged};
    }
    std::vector<json::Member> on_tree() { return {{"treeId", str(current)}}; }
    Value with_tree(std::vector<json::Member> more) {
        auto m = on_tree();
        for (auto& x : more) m.push_back(std::move(x));
        return obj(std::move(m));
    }

    // Adds 0 to 3 random facts.
    Outcome new_person() {
        std::vector<Value> facts;
        for (int i = pick(4); i > 0; --i) facts.push_back(random_fact());
        static const std::vector<std::string> statuses{"unknown", "living", "deceased"};
        return send("save_person", with_tree({{"input", obj({{"name", str(random_name())},
                                                             {"variants", arr({})},
                                                             {"notes", str("")},
                                                             {"livingStatus", str(any(statuses))},
                                                             {"facts", arr(std::move(facts))}})}}));
    }

    Outcome edit_person(const std::string& id) {
        auto got = run("get_person", text_of(with_tree({{"personId", str(id)}})));
        // The get_person failure is passed on with -1, so a success here would be reported.
        if (!got.ok) return {"get_person", id, got, -1};
        // Dereferences the parse without checking, since the answer was a success.
        Value person = *json::parse(got.text);
        std::vector<Value> facts;
        // For each fact: 15% are dropped, then 25% of the rest are replaced with random content
        // under the same id, and the others are copied unchanged.
        for (const auto& f : person.find("facts")->array) {
            if (chance(15)) continue;  // dropped
            if (chance(25)) facts.push_back(random_fact(member(f, "id")));
            else
                facts.push_back(obj({{"id", str(member(f, "id"))},
                                     {"kind", str(member(f, "kind"))},
                                     {"dateText", str(member(f, "dateText"))},
                                     {"place", str(member(f, "place"))},
                                     {"detail", str(member(f, "detail"))}}));
        }
        if (chance(40)) facts.push_back(random_fact());
        return send("save_person",
                    with_tree({{"input", obj({{"id", str(id)},
                                              {"name", str(chance(20) ? random_name() : member(person, "name"))},
                                              {"variants", *person.find("variants")},
                                              {"notes", str(member(person, "notes"))},
                                              {"livingStatus", str(member(person, "livingStatus"))},
                                              {"facts", arr(std::move(facts))}})}}));
    }

    // From and to are drawn independently, so a link from a person to themselves can be asked for.
    Outcome relationship_action(const std::vector<std::string>& people) {
        static const std::vector<std::string> kinds{"spouse",          "partner",     "biological_parent",
                                                    "adoptive_parent", "step_parent", "unknown_parent"};
        auto links = column(current, "SELECT id FROM relationships ORDER BY id");
        // Adds whenever no link exists; otherwise adds 60%, updates 20% and removes 20%.
        if (links.empty() || chance(60)) {
            return send(
                "add_relationship",
                with_tree({{"fromId", str(any(people))}, {"toId", str(any(people))}, {"kind", str(any(kinds))}}));
        }
        if (chance(50))
            return send("update_relationship", with_tree({{"relationshipId", str(any(links))},
                                                          {"fromId", str(any(people))},
                                                          {"toId", str(any(people))},
                                                          {"kind", str(any(kinds))}}));
        return send("remove_relationship", with_tree({{"relationshipId", str(any(links))}}));
    }

    // Sorts the listed changes by their canUndo flag.
    Outcome undo_action() {
        auto history = run("list_changes", text_of(obj(on_tree())));
        std::vector<std::string> undoable, others;
        const Value listed = json::parse(history.text).value_or(Value{});
        for (const auto& c : listed.array) (c.find("canUndo")->boolean ? undoable : others).push_back(member(c, "id"));
        // 85% of the time, when an undoable entry exists, it is taken: the first one listed 60% of
        // the time, otherwise any of them. In all other cases a change from the other list is
        // chosen.
        const std::string& id =
            !undoable.empty() && chance(85)
                ? undoable[chance(60) ? 0 : static_cast<std::size_t>(pick(static_cast<int>(undoable.size())))]
                : any(others);
        return send("undo_change", with_tree({{"changeId", str(id)}}));
    }

    // Something the review offers: a decision, an approval, an edit, a merge or a birthplace review.
    Outcome review_action() {
        auto listed = run("list_issues", text_of(obj(on_tree())));
        // A failing issue list is reported as a success that had to fail.
        if (!listed.ok) return {"list_issues", "", listed, -1};
        const auto issues = json::parse(listed.text)->array;
        // With nothing to review, the step adds a person instead.
        if (issues.empty()) return new_person();
        const Value& issue = any(issues);
        const std::string key = member(issue, "key");
        int64_t revision = number_of(issue.find("revision"));
        // Subtracting one means the action is sent with a revision older than the one the list
        // reported.
        if (chance(5)) revision -= 1;  // a stale list
        // Dismissing an issue or marking it reviewed sends the issue's fingerprint instead of a
        // revision.
        auto decision = [&](const char* command) {
            return send(command, with_tree({{"key", str(key)}, {"fingerprint", str(member(issue, "fingerprint"))}}));
        };
        auto resolution = [&](const char* command, Value resolution) {
            return send(command, with_tree({{"key", str(key)},
                                            {"expectedRevision", num(revision)},
                                            {"resolution", std::move(resolution)}}));
        };
        // Values 0–2 act on the issue directly; 3–5 fall through to a resolution that depends on
        // the kind of issue.
        switch (pick(6)) {
            case 0: return decision("dismiss_issue");
            case 1: return decision("mark_issue_reviewed");
            case 2: return send("approve_issue", with_tree({{"key", str(key)}, {"expectedRevision", num(revision)}}));
            default: break;
        }
        const Value* candidate = issue.find("mergeCandidate");
        const Value* pair = issue.find("personIds");
        if (key.starts_with("duplicate:") && pair && pair->array.size() == 2) {
            // Either person may be kept; the plan names one of their names and, now and then,
            // one of their birth facts as the preferred one.
            std::string survivor = pair->array[0].string, duplicate = pair->array[1].string;
            if (candidate && candidate->is_object()) {
                survivor = member(*candidate, "survivorId");
                duplicate = member(*candidate, "duplicateId");
            }
            if (chance(30)) std::swap(survivor, duplicate);
            auto names =
                column(current, "SELECT name FROM people WHERE id IN ('" + survivor + "','" + duplicate + "')");
            std::vector<json::Member> plan{
                {"primaryName", str(names.empty() || chance(5) ? random_name() : any(names))}, {"decisions", obj({})}};
            auto births = column(current, "SELECT id FROM facts WHERE kind='birth' AND person_id IN ('" + survivor +
                                              "','" + duplicate + "') ORDER BY id");
            // Half the time one of the two people's birth facts is named as the preferred one, if
            // either has a birth.
            if (!births.empty() && chance(50)) plan.emplace_back("preferredBirthFactId", str(any(births)));
            return resolution("apply_issue_resolution", obj({{"operation", str("merge_people")},
                                                             {"survivorId", str(survivor)},
                                                             {"duplicateId", str(duplicate)},
                                                             {"mergePlan", obj(std::move(plan))}}));
        }
        if (key.starts_with("birthplace:")) {
            // The person id is whatever follows the "birthplace:" prefix.
            const std::string person = key.substr(std::string("birthplace:").size());
            auto births =
                column(current, "SELECT id FROM facts WHERE kind='birth' AND person_id='" + person + "' ORDER BY id");
            // A single birth leaves nothing to choose between, so the issue is dismissed.
            if (births.size() < 2) return decision("dismiss_issue");
            static const std::vector<std::string> relations{"unresolved_conflict", "baptism_place", "later_residence",
                                                            "alternate_spelling"};
            // One birth is preferred at random, and every other birth becomes an alternative with
            // a random relation.
            const std::string preferred = any(births);
            std::vector<Value> alternatives;
            for (const auto& b : births)
                if (b != preferred)
                    alternatives.push_back(obj({{"factId", str(b)}, {"relation", str(any(relations))}}));
            return resolution("resolve_birthplace_conflict", obj({{"preferredFactId", str(preferred)},
                                                                  {"alternatives", arr(std::move(alternatives))}}));
        }
        const std::string proposed = member(issue, "proposedFactId");
        // An issue with no proposed fact can only be marked reviewed.
        if (proposed.empty()) return decision("mark_issue_reviewed");
        if (chance(50))
            return resolution("apply_issue_resolution",
                              obj({{"operation", str("remove_fact")}, {"factId", str(proposed)}}));
        return resolution(
            "apply_issue_resolution",
            obj({{"operation", str("update_fact")}, {"factId", str(proposed)}, {"dateText", str(random_date())}}));
    }

    Outcome place_action() {
        // trim drops facts whose place is empty or only spaces.
        auto facts = column(current, "SELECT id FROM facts WHERE trim(place)<>'' ORDER BY id");
        if (facts.empty()) return new_person();
        const std::string fact = any(facts);
        // Reverting is expected to add no change entry.
        if (chance(35)) return send("revert_place_resolution", with_tree({{"factId", str(fact)}}), 0);
        static const std::vector<std::string> statuses{"approved", "approved", "skipped", "unresolved", "manual"};
        const std::string status = any(statuses);
        std::vector<json::Member> input{
            {"factId", str(fact)},       {"status", str(status)},  {"label", str("Somewhere")},
            {"locality", str("")},       {"county", str("")},      {"region", str("")},
            {"country", str("")},        {"countryCode", str("")}, {"source", str("manual")},
            {"confidence", str("high")}, {"rationale", str("")}};
        // An approval needs a map location; one without it is refused.
        if (status == "approved" && chance(90)) {
            // Latitude 40.0..49.9 and longitude -70.0..-79.9, in steps of 0.1.
            input.emplace_back("latitude", real(40.0 + pick(100) / 10.0));
            input.emplace_back("longitude", real(-70.0 - pick(100) / 10.0));
        }
        // Saving a place resolution is expected to add no change entry to the tree.
        return send("save_place_resolution", with_tree({{"input", obj(std::move(input))}}), 0);
    }

    Outcome import_action() {
        auto answer = run("import_gedcom", "{\"path\":" + text_of(str(gedcom.string())) +
                                               ",\"name\":\"Imported\",\"onProgress\":\"__CHANNEL__:1\"}");
        // The answer's string is the new tree's id; the test then requires that tree's revision to
        // be 2.
        if (answer.ok) trees.push_back(json::parse(answer.text)->string);
        // Logged 0 because the current tree must not change.
        return {"import_gedcom", "", answer, 0};  // a new tree: its own counters are checked
    }

    // Rolls 0..99. Fewer than 2 people always adds a person; 0–13 adds one while below the cap;
    // 14–25 edits; 26–31 deletes; 32–45 works on links; 46–47 adds a source; 48–49 sets home; 50
    // clears home; 51 imports; 52 renames; 53–54 marks or reopens a group; 55–61 undoes; 62–87
    // reviews; 88–99 resolves a place.
    Outcome one_step() {
        // Moves to a random tree, which may be the same one.
        if (chance(10)) current = any(trees);
        const auto people = people_ids();
        const int roll = pick(100);
        if (people.size() < 2 || (roll < 14 && people.size() < kMostPeople)) return new_person();
        if (roll < 26) return edit_person(any(people));
        // At the people cap every roll from 26 up deletes. One or two ids are sent, and both may
        // be the same person.
        if (roll < 32 || people.size() >= kMostPeople) {
            std::vector<Value> ids{str(any(people))};
            if (chance(30)) ids.push_back(str(any(people)));
            return send("delete_people", with_tree({{"personIds", arr(std::move(ids))}}));
        }
        if (roll < 46) return relationship_action(people);
        if (roll < 48)
            return send(
                "add_source",
                with_tree(
                    {{"title", str("Parish register")}, {"url", str("")}, {"citation", str("")}, {"notes", str("")}}));
        // Setting the person who is already home, or clearing an empty choice, logs nothing.
        const auto home = column(current, "SELECT value FROM meta WHERE key='home_person_id'");
        const std::string current_home = home.empty() ? "" : home[0];
        if (roll < 50) {
            const std::string& person = chance(30) && !current_home.empty() ? current_home : any(people);
            return send("set_home_person", with_tree({{"personId", str(person)}}), person == current_home ? 0 : 1);
        }
        if (roll < 51) return send("clear_home_person", obj(on_tree()), current_home.empty() ? 0 : 1);
        // When the trees are full, roll 51 falls through to the rename.
        if (roll < 52 && trees.size() < kMostTrees) return import_action();
        if (roll < 53) return send("rename_tree", with_tree({{"name", str(chance(50) ? "Soak" : "Soak (renamed)")}}));
        if (roll < 55) {
            // A separate branch kept apart, or reopened; a repeated member is refused.
            std::vector<Value> members;
            // 2 or 3 members drawn with repeats allowed.
            for (int i = 2 + pick(2); i > 0; --i) members.push_back(str(any(people)));
            return send(chance(70) ? "mark_disconnected_group_intentional" : "reopen_disconnected_group",
                        with_tree({{"memberIds", arr(std::move(members))}}));
        }
        if (roll < 62) return undo_action();
        if (roll < 88) return review_action();
        return place_action();
    }

    // ---- the invariants ---------------------------------------------------------------------

    // Empty when the tree is sound, else what is wrong.
    std::string tree_faults(const std::string& id) {
        std::string faults;
        const Counters c = counters(id);
        if (c.revision != c.changes)
            faults += "revision " + std::to_string(c.revision) + " but " + std::to_string(c.changes) + " changes; ";
        if (auto n =
                count(id,
                      "SELECT count(*) FROM relationships r WHERE NOT EXISTS(SELECT 1 FROM people WHERE id=r.from_id) "
                      "OR NOT EXISTS(SELECT 1 FROM people WHERE id=r.to_id)");
            n != 0)
            faults += std::to_string(n) + " links to missing people; ";
        if (auto n = count(id,
                           "SELECT count(*) FROM people p WHERE coalesce(p.preferred_birth_fact_id,'')<>'' AND NOT "
                           "EXISTS(SELECT 1 FROM facts f WHERE f.id=p.preferred_birth_fact_id AND f.person_id=p.id)");
            n != 0)
            faults += std::to_string(n) + " preferred birth facts missing; ";
        if (auto check = faults::integrity_of(tree_file(id)); check != "ok") faults += "integrity: " + check + "; ";
        // Each foreign_key_check row is a violation; its first column is the table name.
        if (auto broken = column(id, "PRAGMA foreign_key_check"); !broken.empty())
            faults += "foreign keys broken in " + broken[0] + "; ";
        return faults;
    }

    // Seeded in SetUp, so a given seed replays the same commands.
    std::mt19937_64 rng;
    std::uint64_t seed = 0;
    int steps = 0;
    std::filesystem::path gedcom;
    // Tree ids in the order they were made; imports add to it.
    std::vector<std::string> trees;
    std::string current;
    // Collects every read failure and is never cleared, so the first one ends the test.
    std::string read_error;
};

}  // namespace

TEST_F(Soak, RandomCommandsKeepEveryTreeSound) {
    current = trees.front();
    std::map<std::string, int> messages;  // "command: message" -> how often
    std::deque<std::string> recent;
    int successes = 0;
    // Names the seed and the step count needed to replay the run. It returns void, so return
    // report(...) both reports and ends the test.
    auto report = [&](int step, const std::string& what) {
        std::string log;
        for (const auto& line : recent) log += "  " + line + "\n";
        ADD_FAILURE() << "step " << step << ": " << what << "\nreplay with BREVANTY_SOAK_SEED=" << seed
                      << " BREVANTY_SOAK_STEPS=" << steps << "\nlast commands:\n"
                      << log;
    };
    for (int step = 1; step <= steps; ++step) {
        std::map<std::string, Counters> before;
        // Reads every tree before the step, so that a tree missing from before is one the step
        // created.
        for (const auto& t : trees) before[t] = counters(t);
        const Outcome out = one_step();
        recent.push_back(out.command + " " + out.args.substr(0, 400) + " -> " + (out.answer.ok ? "ok " : "error ") +
                         out.answer.text.substr(0, 200));
        if (recent.size() > 12) recent.pop_front();

        // Stops at once when a command gets "<no answer>" back.
        if (out.answer.text == "<no answer>") return report(step, "no answer");
        // Every 25 steps init_store runs on the same folder, as at a program start; it must
        // succeed and leave no work folders.
        if (step % kStepsPerStart == 0) {
            if (auto started = db::init_store(data_dir); !started)
                return report(step, "the start failed: " + started.error().message);
            if (!test_support::names_in(db::work_area_folder(data_dir)).empty())
                return report(step, "the start left work folders");
        }
        if (out.answer.ok) {
            ++successes;
            if (out.logged < 0) return report(step, "a call that had to fail answered success");
        } else {
            // Refusals are counted by their exact text and printed at the end.
            ++messages[out.command + ": " + out.answer.text];
        }
        for (const auto& t : trees) {
            const Counters now = counters(t);
            if (!read_error.empty()) return report(step, "reading a tree failed: " + read_error);
            // A tree the step created must start at revision 2.
            if (!before.contains(t)) {
                if (now.revision != 2)
                    return report(step, "an imported tree's revision is " + std::to_string(now.revision));
                continue;
            }
            // Only the current tree, and only on success, grows by logged; every other case must
            // not change. Example: set_home_person naming the existing home person expects 0, so
            // revision and changes stay the same.
            const int expected = t == current && out.answer.ok ? out.logged : 0;
            if (now.changes - before[t].changes != expected || now.revision - before[t].revision != expected)
                return report(step, "tree " + t + " went from revision " + std::to_string(before[t].revision) +
                                        " and " + std::to_string(before[t].changes) + " changes to " +
                                        std::to_string(now.revision) + " and " + std::to_string(now.changes) +
                                        "; expected " + std::to_string(expected) + " more");
        }
        // Only the current tree is fully checked during the loop; all trees are checked after it.
        if (auto faults = tree_faults(current); !faults.empty()) return report(step, faults);
        if (!read_error.empty()) return report(step, "reading a tree failed: " + read_error);
        // The catalog's integrity check runs every 250 steps.
        if (step % 250 == 0 && faults::integrity_of(data_dir / "catalog.sqlite") != "ok")
            return report(step, "the catalog failed its integrity check");
    }
    for (const auto& t : trees) EXPECT_EQ(tree_faults(t), "") << t;
    // What was refused along the way, for the record of the run.
    std::string refusals;
    for (const auto& [text, n] : messages) refusals += "  " + std::to_string(n) + "  " + text + "\n";
    std::cout << "seed " << seed << ", " << steps << " steps, " << successes << " answered success, " << trees.size()
              << " trees\nrefusals:\n"
              << refusals;
    // With the default 400 steps, at least 134 commands must succeed.
    EXPECT_GT(successes, steps / 3);
}
