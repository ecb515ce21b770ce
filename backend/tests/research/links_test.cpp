/*
 * Tests two commands: promote_candidate, which turns a research hit into a person, a source and
 * sometimes a birth fact in a tree database, and open_external, which passes a checked web address
 * to the state's URL opener. PromoteCandidate builds on StoreTest. SetUp creates a tree, promote
 * serializes a Hit into the command's "result" argument, and value reads rows straight from that
 * tree's database to check what was written. OpenExternal builds an AppState that holds only a
 * RecordingUrlOpener, so a test can list which addresses were launched. Refused calls are checked
 * for their exact answer text and for leaving nothing behind: no person rows and no launched
 * address.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/store_test.h"
#include "commands/url_opener_fake.h"
#include "core/ids.h"
#include "core/json.h"
#include "db/tree_db.h"

using namespace brevanty;
using namespace brevanty::commands;

namespace {

// Holds only the fields the tests vary. The defaults describe a tree-profile hit that
// promote_candidate accepts, so each test overrides just what it examines.
struct Hit {
    std::string source_id = "wikitree";
    std::string record_type = "tree_profile";
    std::string url = "https://www.wikitree.com/wiki/Lind-12";
    std::string title = "Anna Lind";
    std::string date = "1850";
    std::string place = "";
};

// Writes a complete result object with every field, including the fixed ones Hit does not carry. A
// missing field would be refused by argument parsing before any check runs, as
// ChecksComeBeforeTheTreeIsOpened shows.
std::string hit_json(const Hit& hit) {
    json::Writer w;
    w.begin_object();
    auto text = [&](const char* key, const std::string& value) {
        w.key(key);
        w.string(value);
    };
    text("id", "Lind-12");
    text("sourceId", hit.source_id);
    text("title", hit.title);
    text("url", hit.url);
    text("description", "Contributed family-tree profile; verify against original records.");
    text("date", hit.date);
    text("place", hit.place);
    text("recordType", hit.record_type);
    text("evidenceClass", "tentative_match");
    text("confidence", "low");
    text("accessedAt", "2026-01-02T03:04:05Z");
    text("sourceCitation", "WikiTree profile Lind-12");
    // Each evidence list is present but empty, so the hit carries no matching, conflicting or
    // unknown evidence.
    for (const char* key : {"matchingEvidence", "conflictingEvidence", "unknownEvidence"}) {
        w.key(key);
        w.begin_array();
        w.end_array();
    }
    w.key("livingLead");
    w.boolean(false);
    w.end_object();
    // The writer is used as an rvalue so its text is moved out.
    return std::move(w).take();
}

class PromoteCandidate : public commands::testing::StoreTest {
protected:
    // The base SetUp must run first because create relies on the store it prepares. tree keeps the
    // new tree's id for every later promote and value call.
    void SetUp() override {
        StoreTest::SetUp();
        tree = create("Lind");
    }

    // The extra text begins with a comma so the result pair can follow the tree's own field inside
    // one argument object.
    commands::testing::Answer promote(const Hit& hit, const std::string& tree_id) {
        return run("promote_candidate", tree_args(tree_id, ",\"result\":" + hit_json(hit)));
    }
    commands::testing::Answer promote(const Hit& hit) { return promote(hit, tree); }

    template <typename T>
    T value(const std::string& sql, const std::string& arg = "") {
        auto conn = db::open_tree_db(data_dir, tree);
        EXPECT_TRUE(conn);
        auto result = arg.empty() ? conn->query_value<T>(sql) : conn->query_value<T>(sql, arg);
        EXPECT_TRUE(result) << sql << ": " << result.error().message;
        return result ? *result : T{};
    }

    // Counts every person in the tree. Refused promotions are checked by this count staying
    // unchanged.
    int64_t people() { return value<int64_t>("SELECT count(*) FROM people"); }

    std::string tree;
};

}  // namespace

// The query and fragment of the link must be stored verbatim. The revision rising by exactly 1
// shows that the person, source and fact were written as a single change.
TEST_F(PromoteCandidate, WritesThePersonTheSourceAndTheBirthFactAsOneChange) {
    Hit hit;
    hit.url = "https://www.wikitree.com/wiki/Lind-12?x=1#top";
    hit.place = "Ystad";
    int64_t revision = value<int64_t>("SELECT CAST(value AS INTEGER) FROM meta WHERE key='revision'");
    auto answer = promote(hit);
    ASSERT_TRUE(answer.ok) << answer.text;
    // A successful answer is a JSON string holding the new person's id.
    auto id = json::parse(answer.text);
    ASSERT_TRUE(id && id->is_string());
    const std::string person = id->string;

    EXPECT_EQ(value<std::string>("SELECT name FROM people WHERE id=?1", person), "Anna Lind");
    EXPECT_EQ(value<std::string>("SELECT notes FROM people WHERE id=?1", person),
              "Research candidate from wikitree. Unverified.");
    EXPECT_EQ(value<std::string>("SELECT living_status FROM people WHERE id=?1", person), "unknown");
    // Only one promotion has happened, so sources has exactly one row and needs no WHERE clause.
    EXPECT_EQ(value<std::string>("SELECT title||'|'||url||'|'||citation||'|'||notes FROM sources"),
              "Anna Lind|https://www.wikitree.com/wiki/Lind-12?x=1#top|WikiTree profile Lind-12|"
              "Contributed family-tree profile; verify against original records.");
    EXPECT_EQ(value<std::string>("SELECT kind||'|'||date_text||'|'||place||'|'||detail||'|'||provenance FROM facts "
                                 "WHERE person_id=?1 AND source_id=(SELECT id FROM sources)",
                                 person),
              "birth|1850|Ystad|Unverified research lead|wikitree");
    EXPECT_EQ(value<int64_t>("SELECT CAST(value AS INTEGER) FROM meta WHERE key='revision'"), revision + 1);

    // Two changes are listed. The promotion comes first, ahead of the earlier entry, and it names
    // only the new person as its subject.
    auto changes = value_of("list_changes", tree_args(tree));
    ASSERT_EQ(changes.array.size(), 2u);
    const auto& change = changes.array.front();
    EXPECT_EQ(change.find("summary")->string, "Promoted research candidate");
    EXPECT_EQ(change.find("kind")->string, "research");
    EXPECT_FALSE(change.find("canUndo")->boolean);
    ASSERT_EQ(change.find("subjects")->array.size(), 1u);
    const auto& subject = change.find("subjects")->array[0];
    EXPECT_EQ(subject.find("kind")->string, "person");
    EXPECT_EQ(subject.find("id")->string, person);
    EXPECT_EQ(subject.find("label")->string, "Anna Lind");
}

// A person is still created when the hit has no date and an empty place, but no fact is written. A
// place of a single space counts as a place: the fact is written with an empty date and the space
// kept. Both promotions add a person, so the count is 2.
TEST_F(PromoteCandidate, ABirthFactOnlyWithADateOrAPlace) {
    Hit none;
    none.date = "";
    ASSERT_TRUE(promote(none).ok);
    EXPECT_EQ(value<int64_t>("SELECT count(*) FROM facts"), 0);

    Hit place_only;
    place_only.source_id = "wikidata";
    place_only.record_type = "knowledge_profile";
    place_only.url = "https://www.wikidata.org/wiki/Q1";
    place_only.date = "";
    place_only.place = " ";
    auto answer = promote(place_only);
    ASSERT_TRUE(answer.ok) << answer.text;
    const std::string person = json::parse(answer.text)->string;
    EXPECT_EQ(value<std::string>("SELECT date_text||'|'||place||'|'||provenance FROM facts WHERE person_id=?1", person),
              "| |wikidata");
    EXPECT_EQ(value<std::string>("SELECT notes FROM people WHERE id=?1", person),
              "Research candidate from wikidata. Unverified.");
    EXPECT_EQ(people(), 2);
}

// Accepted links include a bare domain, nested subdomains, an upper-case host, a user name with a
// port, and surrounding spaces. Source ids must match exactly, including case. Record-lead types
// are refused as not being person profiles. A host that only contains or extends the source's
// domain, a non-https scheme, and a backslash before the @ sign all count as a mismatch. Links
// with no scheme, or with a non-web scheme, are invalid.
TEST_F(PromoteCandidate, EvidenceLinks) {
    struct Case {
        std::string source_id, record_type, url;
        const char* refusal;  // null when the hit is promoted
    };
    const Case cases[] = {
        {"wikitree", "tree_profile", "https://wikitree.com/wiki/A", nullptr},
        {"wikitree", "tree_profile", "https://a.b.wikitree.com/wiki/A", nullptr},
        {"wikitree", "tree_profile", "https://WWW.WIKITREE.COM/wiki/A", nullptr},
        {"wikitree", "tree_profile", "https://me:pw@www.wikitree.com:8443/wiki/A", nullptr},
        {"wikitree", "tree_profile", "  https://www.wikitree.com/wiki/A  ", nullptr},
        {"findagrave", "tree_profile", "https://www.findagrave.com/memorial/1", "Unsupported source"},
        {"WikiTree", "tree_profile", "https://www.wikitree.com/wiki/A", "Unsupported source"},
        {"chronicling_america", "newspaper", "https://www.loc.gov/item/1/",
         "This is a record lead, not a person profile"},
        {"europeana", "archive_item", "https://www.europeana.eu/en/item/1/2",
         "This is a record lead, not a person profile"},
        {"wikitree", "tree_profile", "http://www.wikitree.com/wiki/A", "Evidence link does not match its source"},
        {"wikitree", "tree_profile", "https://www.wikidata.org/wiki/Q1", "Evidence link does not match its source"},
        {"wikitree", "tree_profile", "https://notwikitree.com/wiki/A", "Evidence link does not match its source"},
        {"wikitree", "tree_profile", "https://www.wikitree.com.evil.example/wiki/A",
         "Evidence link does not match its source"},
        {"wikitree", "tree_profile", "https://evil.example\\@www.wikitree.com/",
         "Evidence link does not match its source"},
        {"wikitree", "tree_profile", "www.wikitree.com/wiki/A", "Invalid evidence link"},
        {"wikitree", "tree_profile", "mailto:anna@wikitree.com", "Invalid evidence link"},
        {"wikitree", "tree_profile", "not a link", "Invalid evidence link"},
    };
    // Counts the accepted cases. The final people() check then shows that each accepted case made
    // exactly one person and each refused case made none.
    int64_t promoted = 0;
    for (const auto& c : cases) {
        Hit hit;
        hit.source_id = c.source_id;
        hit.record_type = c.record_type;
        hit.url = c.url;
        auto answer = promote(hit);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(answer.ok) << c.url << ": " << answer.text;
            ++promoted;
        } else {
            EXPECT_FALSE(answer.ok) << c.url;
            EXPECT_EQ(answer.text, c.refusal) << c.url;
        }
    }
    EXPECT_EQ(people(), promoted);
}

// The order of checks is: a bad source is refused even when the tree id is malformed, then the
// tree id's form is checked, then a well-formed but unknown id gives "Tree not found". Argument
// parsing names the first missing field.
TEST_F(PromoteCandidate, ChecksComeBeforeTheTreeIsOpened) {
    Hit hit;
    hit.source_id = "findagrave";
    EXPECT_EQ(promote(hit, "not-a-tree").text, "Unsupported source");
    EXPECT_EQ(promote(Hit{}, "not-a-tree").text, "Invalid tree ID");
    EXPECT_EQ(promote(Hit{}, new_record_id()).text, "Tree not found");
    // The raw result object carries only an id, so parsing stops at sourceId.
    auto bad = run("promote_candidate", tree_args(tree, R"(,"result":{"id":"x"})"));
    EXPECT_EQ(bad.text, "invalid args `result` for command `promote_candidate`: missing field `sourceId`");
}

namespace {

// open wraps the address in a {"url": ...} object and calls the command with whatever state
// currently holds, so a test can swap the state between calls.
class OpenExternal : public ::testing::Test {
protected:
    commands::testing::Answer open(const std::string& url) {
        json::Writer args;
        args.begin_object();
        args.key("url");
        args.string(url);
        args.end_object();
        return commands::testing::call(state, "open_external", args.text());
    }

    // The test and the state share the same opener, so the test reads exactly what the command
    // launched.
    std::shared_ptr<commands::testing::RecordingUrlOpener> opener =
        std::make_shared<commands::testing::RecordingUrlOpener>();
    // No store or gazetteer: the command needs neither.
    std::shared_ptr<const AppState> state = std::make_shared<const AppState>(AppState{.url_opener = opener});
};

}  // namespace

// Each accepted address answers "null" and is launched in its checked form. A bare host gains a
// trailing slash, surrounding whitespace and a tab are removed, and the host's case is kept.
// Documentation addresses match only in exactly the listed form, as the next test shows.
TEST_F(OpenExternal, OpensApprovedAddressesInTheirCheckedForm) {
    struct Case {
        std::string address;
        std::string launched;
    };
    const Case cases[] = {
        {"https://www.wikitree.com/wiki/Lind-12", "https://www.wikitree.com/wiki/Lind-12"},
        {"https://wikidata.org/wiki/Q1", "https://wikidata.org/wiki/Q1"},
        {"https://a.b.findagrave.com/memorial/1?x=2#y", "https://a.b.findagrave.com/memorial/1?x=2#y"},
        {"https://me@www.familysearch.org:444/en/wiki/Sweden", "https://me@www.familysearch.org:444/en/wiki/Sweden"},
        {"https://www.loc.gov", "https://www.loc.gov/"},
        {" https://WWW.Europeana.EU/en/item/1/2\n", "https://WWW.Europeana.EU/en/item/1/2"},
        // A browser drops the tab too, and goes to the host after the user name.
        {"https://evil.example\t@www.wikitree.com/", "https://evil.example@www.wikitree.com/"},
        // Catalog documentation addresses open although their sites are not among the six.
        {"https://support.ancestry.com/", "https://support.ancestry.com/"},
        {"https://github.com/wikitree/wikitree-api", "https://github.com/wikitree/wikitree-api"},
    };
    for (const auto& c : cases) {
        auto answer = open(c.address);
        EXPECT_TRUE(answer.ok) << c.address << ": " << answer.text;
        EXPECT_EQ(answer.text, "null");
    }
    // The opener records launches in call order, so its list must match the cases one for one.
    std::vector<std::string> launched;
    for (const auto& c : cases) launched.push_back(c.launched);
    auto opened = opener->opened();
    ASSERT_EQ(opened.size(), launched.size());
    for (size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(opened[i], launched[i]) << cases[i].address;
}

// Addresses that parse but fail the approval check are refused as not approved. These include a
// documentation address missing its slash, with an added query, with a changed case or with an
// extra slash, as well as other schemes, look-alike hosts and a numeric host. Anything that does
// not parse as an absolute address is invalid. No case launches anything. A non-string url fails
// during argument parsing.
TEST_F(OpenExternal, RefusesEverythingElseAndLaunchesNothing) {
    struct Case {
        const char* address;
        const char* refusal;
    };
    const Case cases[] = {
        {"https://support.ancestry.com", "Source URL is not approved for opening"},
        {"https://support.ancestry.com/?q=1", "Source URL is not approved for opening"},
        {"https://Support.ancestry.com/", "Source URL is not approved for opening"},
        {"https://github.com/wikitree/wikitree-api/", "Source URL is not approved for opening"},
        {"http://www.wikitree.com/wiki/A", "Source URL is not approved for opening"},
        {"ftp://www.wikitree.com/wiki/A", "Source URL is not approved for opening"},
        {"https://notwikitree.com/", "Source URL is not approved for opening"},
        {"https://wikitree.com.evil.example/", "Source URL is not approved for opening"},
        {"https://evil.example\\@www.wikitree.com/", "Source URL is not approved for opening"},
        {"https://127.0.0.1/", "Source URL is not approved for opening"},
        {"javascript:alert(1)", "Invalid source URL"},
        {"mailto:anna@wikitree.com", "Invalid source URL"},
        {"www.wikitree.com/wiki/A", "Invalid source URL"},
        {"/wiki/A", "Invalid source URL"},
        {"", "Invalid source URL"},
    };
    for (const auto& c : cases) {
        auto answer = open(c.address);
        EXPECT_FALSE(answer.ok) << c.address;
        EXPECT_EQ(answer.text, c.refusal) << c.address;
    }
    EXPECT_TRUE(opener->opened().empty());
    EXPECT_EQ(commands::testing::call(state, "open_external", R"({"url":7})").text,
              "invalid args `url` for command `open_external`: invalid type: integer `7`, expected a string");
}

// The opener's own failure text becomes the answer. With a default state that has no opener, the
// command gives a fixed refusal instead.
TEST_F(OpenExternal, ALauncherFailureIsTheAnswer) {
    opener->fail_with("No program is set up to open this kind of address");
    EXPECT_EQ(open("https://www.wikitree.com/").text, "No program is set up to open this kind of address");
    state = std::make_shared<const AppState>();
    EXPECT_EQ(open("https://www.wikitree.com/").text, "Opening addresses is not available here");
}
