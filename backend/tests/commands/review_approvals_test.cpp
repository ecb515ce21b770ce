// Approving fixes, editing or removing a conflicting fact, merging two people and the birthplace
// review, through the dispatcher, with their undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/tree_db.h"
#include "review_fixture.h"

using namespace brevanty;
using namespace brevanty::commands::testing;

namespace {

// Adds argument builders and direct database reads and writes to ReviewTest; the tests drive
// commands through run and check the effects with issue, changes and person_detail.
class ReviewApprovals : public ReviewTest {
protected:
    // Ann, whose death lies before her birth.
    json::Value add_ann() {
        // The death in 1850 lies before the 1900 birth, which yields the finding the tests look up
        // with issue("chronology:"); fact strings are joined with a comma into one list.
        return add_person("Ann Lee", fact("birth", "1900", "Boston") + "," + fact("death", "1850", "Salem"));
    }

    // Builds the tail of the tree arguments; more is appended raw, so it must start with a comma.
    // Example: key "chronology:a:b" and revision 7 give
    // ,"key":"chronology:a:b","expectedRevision":7.
    std::string key_args(const json::Value& issue, int64_t revision, std::string_view more = "") {
        return tree_args(tree, R"(,"key":")" + text_of(issue, "key") + R"(","expectedRevision":)" +
                                   std::to_string(revision) + std::string(more));
    }
    std::string resolution_args(const json::Value& issue, int64_t revision, std::string_view resolution) {
        // The resolution is inserted as raw JSON text, so callers pass an object or an array
        // literal.
        return key_args(issue, revision, R"(,"resolution":)" + std::string(resolution));
    }

    std::string undo(const std::string& change_id) {
        // Returns the reply text; a successful undo answers "null".
        return run("undo_change", tree_args(tree, R"(,"changeId":")" + change_id + "\"")).text;
    }

    // One query's rows, each row's columns joined by "|", rows sorted: for tables the commands do
    // not list.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        // Opens its own connection on each call, reading the tree database directly instead of
        // going through a command.
        auto conn = db::open_tree_db(data_dir, tree);
        // EXPECT rather than ASSERT: gtest's fatal assertions can only be used in functions
        // returning void.
        EXPECT_TRUE(conn.has_value());
        if (!conn) return out;
        auto statement = conn->prepare(sql);
        EXPECT_TRUE(statement.has_value()) << sql;
        if (!statement) return out;
        auto walked = statement->for_each_row([&](const db::Statement& row) -> Status {
            std::string line;
            for (int column = 0; column < row.column_count(); ++column) {
                auto text = row.get<std::optional<std::string>>(column);
                // text is the read result and *text the column value; a failed read or a NULL both
                // print "<null>". Example: columns f1, approved, NULL give "f1|approved|<null>".
                line += (column ? "|" : "") + (text && *text ? **text : std::string("<null>"));
            }
            out.push_back(line);
            // An empty Status lets the walk go on to the next row.
            return {};
        });
        EXPECT_TRUE(walked.has_value());
        // Sorting makes snapshots taken before and after an undo compare equal regardless of row
        // order.
        std::sort(out.begin(), out.end());
        return out;
    }
    // A fatal assertion here leaves only this helper, not the calling test, so later checks still
    // run.
    void execute(const std::string& sql) {
        auto conn = db::open_tree_db(data_dir, tree);
        ASSERT_TRUE(conn.has_value());
        auto done = conn->execute_batch(sql);
        // The streamed message, including done.error(), is only evaluated when the assertion
        // fails.
        ASSERT_TRUE(done.has_value()) << sql << ": " << done.error().message;
    }
    // Returns the id of the first fact of that kind whose place matches exactly; an empty place
    // matches any, and "" means no such fact.
    std::string first_fact_id(const json::Value& person, std::string_view kind, std::string_view place = "") {
        for (const auto& f : person.find("facts")->array)
            if (text_of(f, "kind") == kind && (place.empty() || text_of(f, "place") == place)) return text_of(f, "id");
        return "";
    }
    // Each relationship is written back to JSON text and the list sorted, so two snapshots compare
    // whole and in any order.
    std::vector<std::string> relationships() {
        std::vector<std::string> out;
        for (const auto& r : value_of("list_relationships", tree_args(tree)).array) {
            json::Writer w;
            w.value(r);
            out.push_back(w.text());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// One refused call: the command, its full arguments and the exact message expected.
struct Refusal {
    const char* command;
    std::string args;
    std::string message;
};

}  // namespace

TEST_F(ReviewApprovals, ApprovingTheChronologyFixRemovesTheFactAndUndoGivesItBack) {
    const auto ann = add_ann();
    const std::string id = text_of(ann, "id");
    const std::string before = person_detail_text(id);
    const auto finding = issue("chronology:");
    // Approval must send exactly this revision; both neighbours are refused below.
    const int64_t revision = revision_of(finding);
    // Taken before the refusals, to prove that they add no change.
    const auto history = changes().size();

    // A stale revision, either way, is refused and writes nothing.
    for (const int64_t stale : {revision - 1, revision + 1})
        EXPECT_EQ(run("approve_issue", key_args(finding, stale)).text, "Tree changed. Review this suggestion again.");
    EXPECT_EQ(changes().size(), history);
    EXPECT_EQ(person_detail_text(id), before);

    auto approved = run("approve_issue", key_args(finding, revision));
    ASSERT_TRUE(approved.ok) << approved.text;
    // The reply is a JSON string holding the id of the new change.
    const std::string change_id = json::parse(approved.text)->string;
    EXPECT_EQ(first_fact_id(person_detail(id), "death"), "");
    EXPECT_FALSE(issue("chronology:").is_object());
    EXPECT_EQ(changes().size(), history + 1);
    // changes() lists the newest change first.
    EXPECT_EQ(text_of(changes().front(), "id"), change_id);
    EXPECT_EQ(newest_change(), R"({"summary":"Approved: remove conflicting fact","kind":"suggestion","canUndo":true,)"
                               R"("subjects":[{"kind":"person","id":")" +
                                   id + R"(","label":"Ann Lee"}]})");
    // The finding is gone, so approving again finds nothing.
    EXPECT_EQ(run("approve_issue", key_args(finding, revision + 1)).text, "Issue is no longer present");

    EXPECT_EQ(undo(change_id), "null");
    EXPECT_EQ(person_detail_text(id), before);
    // Undo restores the death fact, so the chronology finding appears again.
    EXPECT_TRUE(issue("chronology:").is_object());
}

TEST_F(ReviewApprovals, EditingTheConflictingFactKeepsWhatIsLeftOutAndUndoes) {
    const auto ann = add_ann();
    const std::string id = text_of(ann, "id");
    const std::string before = person_detail_text(id);
    auto finding = issue("chronology:");
    // The death fact the finding points at.
    const std::string death = text_of(finding, "proposedFactId");

    // Nothing given: the fact is written with its own values, and still logged.
    auto same = run("apply_issue_resolution",
                    resolution_args(finding, revision_of(finding),
                                    R"({"operation":"update_fact","factId":")" + death + R"(","place":null})"));
    // With place null and no other values the fact keeps its values, so the detail text is
    // unchanged, yet a change entry is still written.
    ASSERT_TRUE(same.ok) << same.text;
    EXPECT_EQ(person_detail_text(id), before);
    EXPECT_EQ(newest_change(), R"({"summary":"Approved: edit conflicting fact","kind":"suggestion","canUndo":true,)"
                               R"("subjects":[{"kind":"person","id":")" +
                                   id + R"(","label":"Ann Lee"}]})");

    // The same call again: the revision has moved on.
    EXPECT_EQ(
        run("apply_issue_resolution", resolution_args(finding, revision_of(finding),
                                                      R"({"operation":"update_fact","factId":")" + death + R"("})"))
            .text,
        "Tree changed. Review this suggestion again.");

    // Fetched again because the first edit moved the revision. The array form is positional with
    // eight elements: operation, fact id, date, place, then four nulls that keep the remaining
    // values.
    finding = issue("chronology:");
    // The array form; an empty place empties it, the date given replaces it, the detail is kept.
    auto edited = run("apply_issue_resolution",
                      resolution_args(finding, revision_of(finding),
                                      R"(["update_fact",")" + death + R"(","1950","",null,null,null,null])"));
    ASSERT_TRUE(edited.ok) << edited.text;
    const auto detail = person_detail(id);
    for (const auto& f : detail.find("facts")->array) {
        if (text_of(f, "id") != death) continue;
        EXPECT_EQ(text_of(f, "dateText"), "1950");
        EXPECT_EQ(text_of(f, "place"), "");
        EXPECT_EQ(text_of(f, "kind"), "death");
    }
    // Editing the fact leaves the person's version number as it was.
    EXPECT_EQ(detail.find("version")->unsigned_, ann.find("version")->unsigned_);
    // A death in 1950 follows the 1900 birth, so the finding is gone.
    EXPECT_FALSE(issue("chronology:").is_object());

    EXPECT_EQ(undo(json::parse(edited.text)->string), "null");
    EXPECT_EQ(person_detail_text(id), before);
}

TEST_F(ReviewApprovals, ApprovalRefusalsComeInTheirOrderAndWriteNothing) {
    add_ann();
    // Two people with one name and close births give the duplicate finding; unlinked is expected
    // alongside.
    add_person("John Hale", fact("birth", "1850"));
    add_person("John Hale", fact("birth", "1851"));
    const auto chronology = issue("chronology:");
    const auto duplicate = issue("duplicate:");
    const auto unlinked = issue("unlinked:");
    ASSERT_TRUE(chronology.is_object() && duplicate.is_object() && unlinked.is_object());
    // One revision, taken from the chronology finding, is sent for all three findings.
    const int64_t revision = revision_of(chronology);
    const std::string death = text_of(chronology, "proposedFactId");
    const std::string a = duplicate.find("personIds")->array[0].string;
    const std::string b = duplicate.find("personIds")->array[1].string;
    // A minimal valid plan: a recorded primary name and no decisions.
    const std::string plan = R"(,"mergePlan":{"primaryName":"John Hale","decisions":{}})";
    // more is appended raw inside the merge object, so it must start with a comma.
    auto merge = [&](const std::string& survivor, const std::string& dup, const std::string& more = "") {
        return R"({"operation":"merge_people","survivorId":")" + survivor + R"(","duplicateId":")" + dup + "\"" + more +
               "}";
    };
    // A key no finding has; the operation "x" is never reached because the absent issue is refused
    // first.
    const std::string gone_key = tree_args(tree, R"(,"key":"chronology:x:y","expectedRevision":)" +
                                                     std::to_string(revision) + R"(,"resolution":{"operation":"x"})");

    // Each case passes the checks before it and trips one. Survivor and duplicate are checked
    // before the issue kind; the pair is matched in either order but not with a stranger or
    // itself; the primary name must equal a recorded one exactly, so "john hale" and blanks fail;
    // "Left" is not a valid decision; a death fact cannot be the preferred birth; operations are
    // case-sensitive; the decoding refuses a float revision, a missing resolution and a
    // seven-element array.
    const Refusal cases[] = {
        {"approve_issue", tree_args(tree, R"(,"key":"chronology:x:y","expectedRevision":)" + std::to_string(revision)),
         "Issue is no longer present"},
        {"approve_issue", key_args(unlinked, revision), "No safe automatic change is available for this issue"},
        {"approve_issue", key_args(duplicate, revision), "No safe automatic change is available for this issue"},
        {"apply_issue_resolution", gone_key, "Issue is no longer present"},
        // The presence checks of a merge come before the kind of the issue.
        {"apply_issue_resolution", resolution_args(chronology, revision, R"({"operation":"merge_people"})"),
         "Choose the person to keep"},
        {"apply_issue_resolution",
         resolution_args(chronology, revision, R"({"operation":"merge_people","survivorId":")" + a + R"("})"),
         "Choose the person to merge"},
        {"apply_issue_resolution", resolution_args(chronology, revision, merge(a, b, plan)),
         "Only a flagged duplicate pair can be merged from Review."},
        {"apply_issue_resolution", resolution_args(duplicate, revision, merge(a, "someone-else", plan)),
         "This merge no longer matches the review item"},
        {"apply_issue_resolution", resolution_args(duplicate, revision, merge(a, a, plan)),
         "This merge no longer matches the review item"},
        {"apply_issue_resolution", resolution_args(duplicate, revision, merge(a, b, R"(,"mergePlan":null)")),
         "Resolve every conflicting field before merging."},
        {"apply_issue_resolution", resolution_args(duplicate, revision - 1, merge(b, a, plan)),
         "Tree changed. Review this merge again."},
        {"apply_issue_resolution",
         resolution_args(duplicate, revision,
                         merge(a, b, R"(,"mergePlan":{"primaryName":"john hale","decisions":{}})")),
         "Choose a recorded name as the primary name."},
        {"apply_issue_resolution",
         resolution_args(duplicate, revision, merge(a, b, R"(,"mergePlan":{"primaryName":"  ","decisions":{}})")),
         "Choose a recorded name as the primary name."},
        {"apply_issue_resolution",
         resolution_args(duplicate, revision,
                         merge(a, b, R"(,"mergePlan":{"primaryName":"John Hale","decisions":{"name":"Left"}})")),
         "A merge decision is invalid. Review the comparison again."},
        {"apply_issue_resolution",
         resolution_args(duplicate, revision,
                         merge(a, b, R"(,"mergePlan":["John Hale",")" + death + R"(",{"name":"both"}])")),
         "Choose a recorded birth fact as the preferred value."},
        {"apply_issue_resolution", resolution_args(duplicate, revision, R"({"operation":"remove_fact","factId":"f"})"),
         "This issue needs manual review"},
        {"apply_issue_resolution", resolution_args(chronology, revision, R"({"operation":"no_safe_change"})"),
         "This change does not match the review item"},
        {"apply_issue_resolution",
         resolution_args(chronology, revision, R"({"operation":"remove_fact","factId":"another"})"),
         "This change does not match the review item"},
        {"apply_issue_resolution",
         resolution_args(chronology, revision, R"({"operation":"no_safe_change","factId":")" + death + R"("})"),
         "Unsupported review change"},
        {"apply_issue_resolution",
         resolution_args(chronology, revision, R"({"operation":"Remove_fact","factId":")" + death + R"("})"),
         "Unsupported review change"},
        {"apply_issue_resolution",
         resolution_args(chronology, revision + 1, R"({"operation":"remove_fact","factId":")" + death + R"("})"),
         "Tree changed. Review this suggestion again."},
        // The argument decoding refuses before any work.
        {"approve_issue", tree_args(tree, R"(,"key":"k","expectedRevision":3.0)"),
         "invalid args `expectedRevision` for command `approve_issue`: invalid type: floating point `3.0`, expected "
         "i64"},
        {"apply_issue_resolution", key_args(chronology, revision),
         "invalid args `resolution` for command `apply_issue_resolution`: command apply_issue_resolution missing "
         "required key resolution"},
        {"apply_issue_resolution",
         resolution_args(chronology, revision, R"(["remove_fact",null,null,null,null,null,null])"),
         "invalid args `resolution` for command `apply_issue_resolution`: invalid length 7, expected struct "
         "ResolutionInput with 8 elements"},
    };
    const auto history = changes().size();
    for (const auto& c : cases) {
        auto answer = run(c.command, c.args);
        // The streamed command and arguments show which case failed.
        EXPECT_FALSE(answer.ok) << c.command << " " << c.args;
        EXPECT_EQ(answer.text, c.message) << c.command << " " << c.args;
    }
    // No refusal wrote a change entry.
    EXPECT_EQ(changes().size(), history);

    // A dismissed issue is refused before anything else, also when only a review mark is wanted.
    EXPECT_EQ(run("dismiss_issue", decision_args(text_of(chronology, "key"), text_of(chronology, "fingerprint"))).text,
              "null");
    // Once dismissed, the finding is refused with this message ahead of any other check; even a
    // merge missing its survivor, which would otherwise get "Choose the person to keep", is
    // answered with it.
    EXPECT_EQ(run("approve_issue", key_args(chronology, revision + 1)).text, "Dismissed issue must be reviewed again");
    EXPECT_EQ(
        run("apply_issue_resolution", resolution_args(chronology, revision + 1, R"({"operation":"merge_people"})"))
            .text,
        "Dismissed issue must be reviewed again");
}

TEST_F(ReviewApprovals, MergingAStrongPairAndUndoingItLosesNothing) {
    // The mother is linked to both people, so the merge must drop one of the two identical parent
    // links.
    const std::string mother = add_person_id("Mary Hale", fact("birth", "1820"));
    const auto survivor =
        add_person("John Hale", fact("birth", "1850", "Boston") + "," + fact("birth", "1850", "Salem"), "Kept notes");
    const auto duplicate =
        add_person("John Hale", fact("birth", "1850", "Boston") + "," + fact("death", "1900", "Lynn"));
    const std::string s = text_of(survivor, "id");
    const std::string d = text_of(duplicate, "id");
    for (const auto& child : {s, d})
        value_of("add_relationship", tree_args(tree, R"(,"fromId":")" + mother + R"(","toId":")" + child +
                                                         R"(","kind":"biological_parent")"));
    // Only the duplicate has a spouse, so the merge must move that link to the survivor.
    const std::string wife = add_person_id("Ida Marsh");
    value_of("add_relationship",
             tree_args(tree, R"(,"fromId":")" + d + R"(","toId":")" + wife + R"(","kind":"spouse")"));
    // The duplicate is the home person, so the merge must hand that role to the survivor.
    value_of("set_home_person", tree_args(tree, R"(,"personId":")" + d + "\""));
    // The duplicate's own variant and notes, and place decisions on both people's facts.
    execute("INSERT INTO names(id,person_id,value) VALUES('n-1','" + d +
            "','Jon Hale');"
            "UPDATE people SET notes='Dup notes' WHERE id='" +
            d +
            "';"
            "INSERT INTO place_resolutions(fact_id,status,label,created_at) VALUES('" +
            first_fact_id(duplicate, "death") + "','approved','Lynn, Essex','t1'),('" +
            first_fact_id(duplicate, "birth") + "','skipped','','t2'),('" + first_fact_id(survivor, "birth", "Salem") +
            "','approved','Salem, Essex','t3');");

    // A birthplace review of the survivor: its classification and preferred birth fact.
    const std::string boston = first_fact_id(survivor, "birth", "Boston");
    // Fact ids come from the add_person replies, taken before any change.
    const std::string salem = first_fact_id(survivor, "birth", "Salem");
    // The survivor's Boston and Salem births give a birthplace finding keyed by the survivor's id.
    auto birthplace = issue("birthplace:" + s);
    ASSERT_TRUE(birthplace.is_object());
    // Stores a classification with Salem preferred and Boston unresolved, so
    // birthplace_resolutions holds one row before the merge.
    ASSERT_TRUE(run("resolve_birthplace_conflict",
                    resolution_args(birthplace, revision_of(birthplace),
                                    R"({"preferredFactId":")" + salem + R"(","alternatives":[{"factId":")" + boston +
                                        R"(","relation":"unresolved_conflict"}]})"))
                    .ok);

    // Snapshots of everything the merge touches, including tables no command lists, to compare
    // after undo.
    const std::string survivor_before = person_detail_text(s);
    const std::string duplicate_before = person_detail_text(d);
    const auto links_before = relationships();
    const auto places_before = rows("SELECT * FROM place_resolutions");
    const auto classifications_before = rows("SELECT * FROM birthplace_resolutions");
    const std::string home_before = run("get_home_person", tree_args(tree)).text;
    // Three place decisions were inserted above: two on the duplicate's facts, one on the
    // survivor's Salem birth.
    ASSERT_EQ(places_before.size(), 3u);
    ASSERT_EQ(classifications_before.size(), 1u);

    const auto pair = issue("duplicate:");
    ASSERT_TRUE(pair.is_object());
    // Same name and the same Boston birth in 1850 make this a strong candidate.
    EXPECT_EQ(text_of(pair, "title"), "Strong duplicate candidate: John Hale");
    // The duplicate's Boston birth goes with it (the survivor has its twin); as the preferred
    // birth fact it is replaced by the twin.
    auto merged = run("apply_issue_resolution",
                      resolution_args(pair, revision_of(pair),
                                      R"({"operation":"merge_people","survivorId":")" + s + R"(","duplicateId":")" + d +
                                          R"(","mergePlan":{"primaryName":"Jon Hale","preferredBirthFactId":")" +
                                          first_fact_id(duplicate, "birth") + R"(","decisions":{"name":"right"}}})"));
    ASSERT_TRUE(merged.ok) << merged.text;
    EXPECT_EQ(newest_change(), R"({"summary":"Approved: merge likely duplicate people","kind":"merge","canUndo":true,)"
                               R"("subjects":[{"kind":"kept","id":")" +
                                   s +
                                   R"(","label":"John Hale","role":"Kept"},)"
                                   R"({"kind":"merged","id":")" +
                                   d + R"(","label":"John Hale","role":"Merged"}]})");
    const auto kept = person_detail(s);
    // "Jon Hale" is accepted as primary name because it is recorded as the duplicate's variant.
    EXPECT_EQ(text_of(kept, "name"), "Jon Hale");
    // The duplicate's Boston birth is dropped, so the survivor's own Boston birth becomes
    // preferred, replacing the Salem preference set by the review.
    EXPECT_EQ(text_of(kept, "preferredBirthFactId"), boston);
    // The survivor's notes come first, then a blank line, a header naming the duplicate and its
    // notes.
    EXPECT_EQ(text_of(kept, "notes"), "Kept notes\n\nMerged notes from John Hale:\nDup notes");
    // The survivor's two births plus the duplicate's death in Lynn.
    EXPECT_EQ(kept.find("facts")->array.size(), 3u);
    // The duplicate's row is gone, so the lookup answers with the no-rows message.
    EXPECT_EQ(run("get_person", tree_args(tree, R"(,"personId":")" + d + "\"")).text, "Query returned no rows");
    EXPECT_EQ(run("get_home_person", tree_args(tree)).text.find(s) != std::string::npos, true);
    // The mother's second link is gone; the duplicate's spouse link is the survivor's now.
    const auto links = relationships();
    // Left are mother to survivor and survivor to wife.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(std::count_if(links.begin(), links.end(),
                            [&](const std::string& link) {
                                return link.find(R"("fromId":")" + s + R"(","toId":")" + wife) != std::string::npos;
                            }),
              1);

    // One undo brings back both people, their links, the place and birthplace rows and the home
    // person.
    EXPECT_EQ(undo(json::parse(merged.text)->string), "null");
    EXPECT_EQ(person_detail_text(s), survivor_before);
    EXPECT_EQ(person_detail_text(d), duplicate_before);
    EXPECT_EQ(relationships(), links_before);
    EXPECT_EQ(rows("SELECT * FROM place_resolutions"), places_before);
    EXPECT_EQ(rows("SELECT * FROM birthplace_resolutions"), classifications_before);
    EXPECT_EQ(run("get_home_person", tree_args(tree)).text, home_before);
}

TEST_F(ReviewApprovals, BirthplaceReviewMarksTheFindingReviewedAndUndoes) {
    // Supplies the chronology finding used in the first case, a finding of the wrong kind.
    add_ann();
    // Four births: Boston, the same place in lower case, Salem, and a place of blanks only.
    const auto person =
        add_person("Ruth Cole", fact("birth", "1870", "Boston") + "," + fact("birth", "1870", "boston") + "," +
                                    fact("birth", "1871", "Salem") + "," + fact("birth", "1872", "   "));
    const std::string id = text_of(person, "id");
    const std::string before = person_detail_text(id);
    const std::string boston = first_fact_id(person, "birth", "Boston");
    const std::string boston2 = first_fact_id(person, "birth", "boston");
    const std::string salem = first_fact_id(person, "birth", "Salem");
    const std::string blank = first_fact_id(person, "birth", "   ");
    auto finding = issue("birthplace:");
    ASSERT_TRUE(finding.is_object());
    const int64_t revision = revision_of(finding);
    // Builds the classification: the preferred fact and its list of alternatives.
    auto classify = [&](const std::string& preferred, const std::string& alternatives) {
        return R"({"preferredFactId":")" + preferred + R"(","alternatives":[)" + alternatives + "]}";
    };
    auto alt = [](const std::string& fact_id, const std::string& relation) {
        return R"({"factId":")" + fact_id + R"(","relation":")" + relation + R"("})";
    };
    // Only the two other non-blank births are classified; the blank one needs no classification,
    // and the valid call below is accepted without it.
    const std::string good_alternatives =
        alt(boston2, "same_historical_place") + "," + alt(salem, "preferred_within_alternative");
    // A wrong-kind finding asks to be reopened; a stale revision and a blank preferred place are
    // refused; every other non-blank birth must be classified exactly once, so an empty list, a
    // repeated fact, the preferred fact itself, the blank fact and a wrongly capitalised relation
    // all get the same message.
    const Refusal cases[] = {
        {"resolve_birthplace_conflict",
         resolution_args(issue("chronology:"), revision, classify(boston, good_alternatives)),
         "This birthplace variation needs to be reopened before review."},
        {"resolve_birthplace_conflict", resolution_args(finding, revision - 1, classify(boston, good_alternatives)),
         "Tree changed. Review this birthplace variation again."},
        {"resolve_birthplace_conflict", resolution_args(finding, revision, classify(blank, good_alternatives)),
         "Choose one of the recorded birthplaces as the preferred display place."},
        {"resolve_birthplace_conflict", resolution_args(finding, revision, classify(boston, "")),
         "Classify every other recorded birthplace before marking this review complete."},
        {"resolve_birthplace_conflict",
         resolution_args(
             finding, revision,
             classify(boston, alt(salem, "same_historical_place") + "," + alt(salem, "unresolved_conflict"))),
         "Classify every other recorded birthplace before marking this review complete."},
        {"resolve_birthplace_conflict",
         resolution_args(
             finding, revision,
             classify(boston, alt(boston, "same_historical_place") + "," + alt(salem, "unresolved_conflict"))),
         "Classify every other recorded birthplace before marking this review complete."},
        {"resolve_birthplace_conflict",
         resolution_args(
             finding, revision,
             classify(boston, alt(blank, "same_historical_place") + "," + alt(salem, "unresolved_conflict"))),
         "Classify every other recorded birthplace before marking this review complete."},
        {"resolve_birthplace_conflict",
         resolution_args(
             finding, revision,
             classify(boston, alt(boston2, "Same_historical_place") + "," + alt(salem, "unresolved_conflict"))),
         "Classify every other recorded birthplace before marking this review complete."},
    };
    const auto history = changes().size();
    for (const auto& c : cases) {
        auto answer = run(c.command, c.args);
        EXPECT_FALSE(answer.ok) << c.args;
        EXPECT_EQ(answer.text, c.message) << c.args;
    }
    // No refusal wrote a change or marked the finding reviewed.
    EXPECT_EQ(changes().size(), history);
    EXPECT_FALSE(flag_of(issue("birthplace:"), "reviewed"));

    auto reviewed =
        run("resolve_birthplace_conflict", resolution_args(finding, revision, classify(boston, good_alternatives)));
    ASSERT_TRUE(reviewed.ok) << reviewed.text;
    EXPECT_TRUE(flag_of(issue("birthplace:"), "reviewed"));
    EXPECT_EQ(text_of(person_detail(id), "preferredBirthFactId"), boston);
    // Choosing the preferred birth leaves the person's version number as it was.
    EXPECT_EQ(person_detail(id).find("version")->unsigned_, person.find("version")->unsigned_);
    EXPECT_EQ(newest_change(), R"({"summary":"Reviewed birthplace variation","kind":"review","canUndo":true,)"
                               R"("subjects":[{"kind":"person","id":")" +
                                   id + R"(","label":"Ruth Cole"}]})");
    // The stored row keeps the fingerprint of the finding and the alternatives in the order they
    // were sent.
    EXPECT_EQ(rows("SELECT person_id,fingerprint,preferred_fact_id,alternatives_json FROM birthplace_resolutions"),
              std::vector<std::string>{id + "|" + text_of(finding, "fingerprint") + "|" + boston + "|[" +
                                       alt(boston2, "same_historical_place") + "," +
                                       alt(salem, "preferred_within_alternative") + "]"});

    EXPECT_EQ(undo(json::parse(reviewed.text)->string), "null");
    EXPECT_EQ(person_detail_text(id), before);
    EXPECT_FALSE(flag_of(issue("birthplace:"), "reviewed"));
    // Undo removes the stored classification, not just the reviewed mark.
    EXPECT_TRUE(rows("SELECT * FROM birthplace_resolutions").empty());

    // A dismissed birthplace finding must be reopened first.
    finding = issue("birthplace:");
    // Dismissing answers "null", like a successful undo.
    EXPECT_EQ(run("dismiss_issue", decision_args(text_of(finding, "key"), text_of(finding, "fingerprint"))).text,
              "null");
    // A dismissed birthplace finding gets the same message as a finding of the wrong kind.
    EXPECT_EQ(run("resolve_birthplace_conflict",
                  resolution_args(finding, revision_of(finding) + 1, classify(boston, good_alternatives)))
                  .text,
              "This birthplace variation needs to be reopened before review.");
}
