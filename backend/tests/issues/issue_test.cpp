/*
 * Tests for the issue record on its own, with no database: new_issue derives category, severity
 * and fix effort from the kind and, for connection findings, from the title; it copies every given
 * field and leaves the decision flags false. sort_issues_for_list is checked against a
 * hand-ordered list and against std::stable_sort with compare_issues_for_list. issue_json_array is
 * pinned to an exact text, and that text reads back through json::read_stored into equal records.
 * normalize_match_key is checked on punctuation, case and several Unicode categories.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "issues/issues.h"

using namespace brevanty;
using namespace brevanty::issues;

namespace {

// Fixes every field except kind and title, so any difference in the derived fields comes from
// those two. Confidence stays "low" in every case, yet a duplicate still comes out "medium", so
// severity does not follow confidence.
Issue make(std::string kind, std::string title) {
    return new_issue({.key = "k",
                      .kind = std::move(kind),
                      .title = std::move(title),
                      .explanation = "why",
                      .confidence = "low",
                      .revision = 1,
                      .fingerprint = "f"});
}

}  // namespace

TEST(NewIssue, DerivesCategorySeverityAndEffortFromKind) {
    struct Case {
        const char* kind;
        const char* title;
        const char* category;
        const char* severity;
        const char* fix_effort;
    };
    // Connection titles show the rule is case-sensitive: "Circular" with a capital raises severity
    // to high, while "circular" leaves it at medium. The same word in an unlinked title changes
    // nothing. An unknown kind falls back to other, low and manual.
    const Case cases[] = {
        {"chronology", "Ann: death before birth", "chronology", "high", "quick"},
        {"birthplace", "Ann: possible birthplace variation", "place_conflicts", "medium", "assisted"},
        {"duplicate", "Insufficient evidence: Ann", "duplicates", "medium", "manual"},
        {"connection", "Check Ann and Bob", "relationships", "medium", "manual"},
        {"connection", "Circular parent relationship", "relationships", "high", "manual"},
        {"connection", "Check Circular Sam and Bob", "relationships", "high", "manual"},
        {"connection", "Check circular Sam and Bob", "relationships", "medium", "manual"},
        {"unlinked", "Ann is not connected", "disconnected", "low", "manual"},
        {"unlinked", "Circular is not connected", "disconnected", "low", "manual"},
        {"something", "Circular", "other", "low", "manual"},
    };
    for (const auto& c : cases) {
        const Issue issue = make(c.kind, c.title);
        EXPECT_EQ(issue.category, c.category) << c.kind << " / " << c.title;
        EXPECT_EQ(issue.severity, c.severity) << c.kind << " / " << c.title;
        EXPECT_EQ(issue.fix_effort, c.fix_effort) << c.kind << " / " << c.title;
    }
}

TEST(NewIssue, CopiesTheGivenValuesAndStartsOpen) {
    const Issue issue = new_issue({.key = "chronology:b:d",
                                   .kind = "chronology",
                                   .title = "Ann: death before birth",
                                   .explanation = "explained",
                                   .evidence = {"one", "two"},
                                   .confidence = "high",
                                   .person_ids = {"p1"},
                                   .proposed_fact_id = "d",
                                   .revision = 42,
                                   .fingerprint = "3:1850:1840"});
    // Each field is compared on its own, so a failure names the field that was not copied through.
    EXPECT_EQ(issue.key, "chronology:b:d");
    EXPECT_EQ(issue.kind, "chronology");
    EXPECT_EQ(issue.title, "Ann: death before birth");
    EXPECT_EQ(issue.explanation, "explained");
    EXPECT_EQ(issue.evidence, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(issue.confidence, "high");
    EXPECT_EQ(issue.person_ids, std::vector<std::string>{"p1"});
    EXPECT_EQ(issue.proposed_fact_id, "d");
    // merge_candidate is not among the inputs and starts empty. Only code that sets it later gives
    // it a value, as the JSON test does.
    EXPECT_EQ(issue.merge_candidate, std::nullopt);
    EXPECT_EQ(issue.revision, 42);
    EXPECT_EQ(issue.fingerprint, "3:1850:1840");
    EXPECT_FALSE(issue.dismissed);
    EXPECT_FALSE(issue.reviewed);
}

TEST(IssueList, SortOrder) {
    // Builds issues with only the fields the sort reads: key, kind, title and the two flags. The
    // key is left free to name each issue's expected position.
    auto issue = [](std::string key, std::string kind, std::string title, bool dismissed = false,
                    bool reviewed = false) {
        Issue i = new_issue({.key = std::move(key),
                             .kind = std::move(kind),
                             .title = std::move(title),
                             .confidence = "low",
                             .revision = 1});
        i.dismissed = dismissed;
        i.reviewed = reviewed;
        return i;
    };
    // Open issues come first, grouped by severity from high to low, and dismissed ones follow,
    // still high before low. Titles compare byte by byte, so "Ze" < "Zed" < "alpha": uppercase
    // bytes come before lowercase ones, and a prefix sorts first.
    std::vector<Issue> list = {
        issue("dismissed-high", "chronology", "A: death before birth", true),
        issue("low", "unlinked", "Ann is not connected"),
        issue("medium-a", "duplicate", "alpha"),
        issue("other", "mystery", "Aardvark"),  // ranks with "low"
        issue("medium-Z", "birthplace", "Zed"),
        issue("high", "chronology", "Zoe: death before birth"),
        issue("medium-Z-second", "birthplace", "Zed", false, true),
        issue("medium-prefix", "duplicate", "Ze"),
        issue("medium-umlaut", "duplicate", "\xc3\x84nne"),  // "Änne" sorts after every ASCII title
        issue("dismissed-low", "unlinked", "Bob is not connected", true),
    };
    // medium-Z-second is reviewed yet stays within the open medium group. Being equal to medium-Z,
    // it keeps its input place right after it.
    sort_issues_for_list(list);
    std::vector<std::string> keys;
    for (const auto& i : list) keys.push_back(i.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"high", "medium-prefix", "medium-Z", "medium-Z-second", "medium-a",
                                              "medium-umlaut", "other", "low", "dismissed-high", "dismissed-low"}));
    // After sorting, positions 2 and 3 hold the two "Zed" birthplace issues. Neither compares less
    // than the other, so their order comes only from the sort keeping input order.
    EXPECT_FALSE(compare_issues_for_list(list[2], list[3]));
    EXPECT_FALSE(compare_issues_for_list(list[3], list[2]));
}

TEST(IssueList, JsonForm) {
    Issue plain = new_issue({.key = "unlinked:p1",
                             .kind = "unlinked",
                             .title = "Ann \"Nan\" is not connected",
                             .explanation = "Why.",
                             .evidence = {"Person: Ann"},
                             .confidence = "low",
                             .person_ids = {"p1"},
                             .revision = 9,
                             .fingerprint = "1"});
    Issue pair = new_issue({.key = "duplicate:a:b",
                            .kind = "duplicate",
                            .title = "Strong duplicate candidate: Ann",
                            .explanation = "E.",
                            .confidence = "high",
                            .person_ids = {"a", "b"},
                            .revision = 9,
                            .fingerprint = "1:2:"});
    // Set after construction, the way callers fill it in. It is written as an object with
    // survivorId and duplicateId, while a missing candidate is written as null.
    pair.merge_candidate = MergeCandidate{"b", "a"};
    pair.dismissed = true;
    Issue chronology = new_issue({.key = "chronology:b:d",
                                  .kind = "chronology",
                                  .title = "Ann: death before birth",
                                  .explanation = "E.",
                                  .confidence = "high",
                                  .person_ids = {"p1"},
                                  .proposed_fact_id = "d",
                                  .revision = -3,
                                  .fingerprint = "x"});
    // With one issue dismissed and another reviewed, each flag can be seen written in its own
    // issue.
    chronology.reviewed = true;
    // An empty list is written as a bare pair of brackets, with no whitespace.
    EXPECT_EQ(issue_json_array({}), "[]");
    // Fields are written in a fixed order with camelCase names. Absent optionals are written as
    // null, an empty evidence list as [], the embedded quote as \", and the negative revision as
    // is.
    EXPECT_EQ(issue_json_array({plain, pair, chronology}),
              R"([{"key":"unlinked:p1","kind":"unlinked","category":"disconnected","severity":"low",)"
              R"("fixEffort":"manual","title":"Ann \"Nan\" is not connected","explanation":"Why.",)"
              R"("evidence":["Person: Ann"],"confidence":"low","personIds":["p1"],"proposedFactId":null,)"
              R"("mergeCandidate":null,"revision":9,"fingerprint":"1","dismissed":false,"reviewed":false},)"
              R"({"key":"duplicate:a:b","kind":"duplicate","category":"duplicates","severity":"medium",)"
              R"("fixEffort":"manual","title":"Strong duplicate candidate: Ann","explanation":"E.","evidence":[],)"
              R"("confidence":"high","personIds":["a","b"],"proposedFactId":null,)"
              R"("mergeCandidate":{"survivorId":"b","duplicateId":"a"},"revision":9,"fingerprint":"1:2:",)"
              R"("dismissed":true,"reviewed":false},)"
              R"({"key":"chronology:b:d","kind":"chronology","category":"chronology","severity":"high",)"
              R"("fixEffort":"quick","title":"Ann: death before birth","explanation":"E.","evidence":[],)"
              R"("confidence":"high","personIds":["p1"],"proposedFactId":"d","mergeCandidate":null,)"
              R"("revision":-3,"fingerprint":"x","dismissed":false,"reviewed":true}])");
    // The record reads back from its own JSON form.
    auto back = json::read_stored<std::vector<Issue>>(issue_json_array({plain, pair, chronology}));
    ASSERT_TRUE(back.has_value()) << back.error().message;
    // The round trip must restore the null optionals, the merge candidate and both flags for the
    // records to compare equal.
    EXPECT_EQ(*back, (std::vector<Issue>{plain, pair, chronology}));
}

TEST(MatchKey, LowerCaseLettersAndDigitsOnly) {
    struct Case {
        const char* text;
        const char* key;
    };
    // Only letters and digits survive, lower-cased, so "Boston, MA" and "boston ma" give one key.
    // A string with none of them, such as "?", gives an empty key.
    const Case cases[] = {
        {"St. Mary's, Dublin", "stmarysdublin"},
        {"K\xc3\xb6ln", "k\xc3\xb6ln"},  // Köln
        {"K\xc3\x96LN", "k\xc3\xb6ln"},  // KÖLN
        {"?", ""},
        {"", ""},
        {"Boston, MA", "bostonma"},
        {"boston ma", "bostonma"},
        {"\xc4\xb0stanbul", "istanbul"},  // İ lower-cases to i and a combining dot, which is no letter
        {"Zo\xc3\xab 1850\xc2\xbd",
         "zo\xc3\xab"
         "1850\xc2\xbd"},                                   // ½ is numeric (No)
        {"\xe2\x85\xa0 Jo\xcc\x81se", "\xe2\x85\xb0jose"},  // Ⅰ (Nl) lower-cases to ⅰ; the combining acute goes
        {"a\xcd\x85", "a\xcd\x85"},                         // U+0345 is a combining mark with the Alphabetic property
        {"M\xc3\xbcller\xe2\x80\x94Smith", "m\xc3\xbcllersmith"},  // em dash dropped
        {"\xef\xbc\xa1\xef\xbc\xa2", "\xef\xbd\x81\xef\xbd\x82"},  // full-width AB
    };
    // The source text is streamed after the failure message so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(normalize_match_key(c.text), c.key) << c.text;
}

TEST(IssueList, SortMatchesAStableSortOfALongList) {
    // Many equal keys and long permutation cycles.
    const char* kinds[] = {"chronology", "birthplace", "unlinked", "mystery"};
    // Uses 300 issues with four kinds, five one-letter titles and about a third dismissed. This
    // leaves many issues with equal sort keys, and only a stable sort keeps these in input order.
    std::vector<Issue> list;
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        // An unsigned 32-bit linear congruential step that wraps modulo 2^32. From seed 7 it gives
        // 3429651764; shifting right by 8 gives 13397077, which is 1 modulo 4, so the first issue
        // is a birthplace.
        seed = seed * 1103515245u + 12345u;
        Issue issue = new_issue({.key = std::to_string(i),
                                 .kind = kinds[(seed >> 8) % 4],
                                 .title = std::string(1, char('a' + (seed >> 12) % 5)),
                                 .confidence = "low",
                                 .revision = 1});
        issue.dismissed = (seed >> 20) % 3 == 0;
        list.push_back(std::move(issue));
    }
    std::vector<Issue> expected = list;
    // compare_issues_for_list serves as the comparator for std::stable_sort, so it must be a
    // strict weak order. The in-place list sort has to match that stable result exactly.
    std::stable_sort(expected.begin(), expected.end(), compare_issues_for_list);
    sort_issues_for_list(list);
    EXPECT_EQ(list, expected);
}
