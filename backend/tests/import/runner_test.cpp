// The import, backup and restore commands through the headless runner, as the page calls them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "commands/runner.h"
#include "core/ids.h"
#include "core/json.h"
#include "db/store.h"
#include "runner_process.h"
#include "support.h"

namespace brevanty::import_test {
namespace {

using commands::testing::RunnerTest;
using commands::testing::RunResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A runner call's JSON arguments.
std::string args(std::initializer_list<std::pair<std::string, std::string>> texts) {
    // Every value is written as a JSON string, so a call that needs another type, such as a
    // number, has to spell out its JSON by hand.
    json::Writer w;
    w.begin_object();
    for (const auto& [key, value] : texts) {
        w.key(key);
        w.string(value);
    }
    w.end_object();
    // The writer is moved from, so take hands over the finished text.
    return std::move(w).take();
}

// Splits on newlines without producing an empty last piece for a trailing newline. "a\nb\n" gives
// {"a","b"}, "a\n\nb" keeps the empty middle line, and an empty text gives no lines. When no
// newline is left, end is npos, so substr takes the rest of the text.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Before each test, writes a GEDCOM with two people joined by one family, which has a marriage,
// into the test's root folder.
class ImportCommandsTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        gedcom_path = (root / "family.ged").string();
        write_file(gedcom_path, gedcom("0 @I1@ INDI\n1 NAME Ada\n0 @I2@ INDI\n1 NAME Ben\n0 @F1@ FAM\n1 HUSB @I2@\n"
                                       "1 WIFE @I1@\n1 MARR\n"));
    }

    std::vector<std::string> tree_names() {
        // Starts a separate runner process to list the trees. EXPECT rather than ASSERT lets a
        // failed listing still return its names.
        const RunResult listed = invoke("list_trees");
        EXPECT_EQ(listed.status, 0) << listed.err;
        std::vector<std::string> names;
        const auto trees = json::parse(listed.out);
        for (const json::Value& tree : trees.value().array) names.push_back(tree.find("name")->string);
        return names;
    }

    std::string gedcom_path;
};

TEST_F(ImportCommandsTest, AnImportSendsItsProgressBeforeItsAnswer) {
    // With --lines the runner reads request lines from standard input. Each message it writes
    // carries the request's id, and progress messages are written before the answer.
    const RunResult result =
        run({"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string(), "--lines"},
            R"({"id":1,"cmd":"import_gedcom","args":)" +
                args({{"path", gedcom_path}, {"name", "Family"}, {"onProgress", "__CHANNEL__:7"}}) + "}\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = lines_of(result.out);
    // Ten progress messages followed by the answer line.
    ASSERT_EQ(lines.size(), 11u) << result.out;
    // The first four messages are compared, then the finalizing message and the answer. The
    // messages in between belong to the later phases and are not compared here.
    EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 4),
                ElementsAre(R"({"id":1,"progress":{"phase":"reading","completed":0,"total":0}})",
                            R"({"id":1,"progress":{"phase":"copying","completed":0,"total":0}})",
                            R"({"id":1,"progress":{"phase":"people","completed":0,"total":2}})",
                            R"({"id":1,"progress":{"phase":"people","completed":2,"total":2}})"));
    EXPECT_EQ(lines.at(9), R"({"id":1,"progress":{"phase":"finalizing","completed":0,"total":0}})");
    const auto answer = json::parse(lines.at(10)).value();
    // A successful answer holds the new tree's id under "ok".
    const std::string id = answer.find("ok")->string;
    EXPECT_TRUE(is_hyphenated_uuid(id)) << lines.at(10);
    EXPECT_THAT(tree_names(), ElementsAre("Family"));
}

TEST_F(ImportCommandsTest, ABackupAnswersNullAndItsRestoreANewTree) {
    // Without --lines, the answer is the bare JSON value printed on standard output.
    const RunResult imported =
        invoke("import_gedcom", args({{"path", gedcom_path}, {"name", "Family"}, {"onProgress", "__CHANNEL__:1"}}));
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::string id = json::parse(imported.out).value().string;

    const std::string archive = (root / "family-backup.zip").string();
    const RunResult backup = invoke("backup_tree", args({{"treeId", id}, {"path", archive}}));
    ASSERT_EQ(backup.status, 0) << backup.err;
    // A backup writes its archive to the given path and answers JSON null.
    EXPECT_EQ(backup.out, "null\n");

    // A restore makes a tree with a fresh id and appends " (restored)" to the name, so both trees
    // are listed.
    const RunResult restored = invoke("restore_tree", args({{"path", archive}}));
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_NE(json::parse(restored.out).value().string, id);
    EXPECT_THAT(tree_names(), ::testing::UnorderedElementsAre("Family", "Family (restored)"));

    // A freshly made id matches no tree, so the backup fails with status 1 and prints its message
    // on standard error.
    const RunResult missing = invoke("backup_tree", args({{"treeId", new_record_id()}, {"path", archive}}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Tree not found\n");
}

TEST_F(ImportCommandsTest, ArgumentsAreDecodedBeforeAnythingIsRead) {
    // Each case fails at decoding, before the GEDCOM is opened. The check on tree_names after the
    // loop confirms that no tree was made.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {args({{"path", gedcom_path}, {"onProgress", "__CHANNEL__:1"}}),
         "invalid args `name` for command `import_gedcom`: command import_gedcom missing required key name"},
        {args({{"path", gedcom_path}, {"name", "Family"}, {"onProgress", "progress"}}),
         "invalid channel value `progress`, expected a string in the `__CHANNEL__:ID` format"},
        {R"({"path":"x","name":"y","onProgress":3})",
         "invalid args `onProgress` for command `import_gedcom`: invalid type: integer `3`, expected a string"},
    };
    for (const auto& c : cases) {
        const RunResult result = invoke("import_gedcom", c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message + "\n") << c.args;
    }
    EXPECT_THAT(tree_names(), ElementsAre());
}

TEST_F(ImportCommandsTest, AFailedImportAnswersItsMessageAfterItsProgress) {
    // A name of spaces only is rejected. The reading and copying progress messages, printed on
    // standard error without --lines, come before the error message, so the name check runs after
    // those two phases begin.
    const RunResult blank =
        invoke("import_gedcom", args({{"path", gedcom_path}, {"name", "  "}, {"onProgress", "__CHANNEL__:1"}}));
    EXPECT_EQ(blank.status, 1);
    EXPECT_EQ(
        blank.err,
        "{\"phase\":\"reading\",\"completed\":0,\"total\":0}\n{\"phase\":\"copying\",\"completed\":0,\"total\":0}\n"
        "Enter a tree name\n");
    EXPECT_THAT(tree_names(), ElementsAre());
}

// Files as other programs and older systems write them (line ends, UTF-16 without a mark, legacy
// character sets under their labels, surnames written against the given name, blank and indented
// lines, notes that go on without CONT, notes and sources under a name) import with their texts
// intact.
TEST_F(ImportCommandsTest, FilesFromOtherProgramsImportWithTheirNamesPlacesAndNotes) {
    // Each person as "name|sex|notes|date/place of each fact".
    const std::vector<std::string> berg{"Anna Berg|F||", "Olof Berg|||"};
    // links is the expected number of relationships. sources is the expected list, in listing
    // order, each entry formatted as "citation|title".
    const struct {
        const char* file;
        std::vector<std::string> people;
        std::size_t links;
        std::vector<std::string> sources = {};  // each as "citation|title"
    } cases[] = {
        {"cr-only.ged", berg, 1},
        {"lf-cr.ged", berg, 1},
        {"utf16le-no-bom.ged", berg, 1},
        {"utf16be-no-bom.ged", berg, 1},
        {"ansel.ged", {"Dolorès Vacqué|||/Łódź, Polska", "Jürgen Müller|||/Köln", "Søren Åsen|||/Ærø, François"}, 0},
        {"cp1252-ansi.ged", {"Renée Léon||Pite Sami — nearly extinct; “quoted” € 5|"}, 0},
        {"cp437-ibmpc.ged", {"John C. Frémont||Zürich, Köln, Ångström|"}, 0},
        {"cp1252-declared.ged",
         {"Anna Berg|F|Name note: Called Annchen by her family.\nGEDCOM source reference: @S1@|",
          "Renée Léon|F|All 27: €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ\nIt’s “quoted” – and € 5|"},
         0,
         {"@S1@|Parish register of Rønne"}},
        {"glued-surname.ged", {"Henry Patton Foote Blythe|||", "Mary Jones Jr.|||", "Smith John|||"}, 0},
        {"blank-lines.ged", berg, 1},
        {"indented.ged", {"Anna Berg|F||3 MAR 1850/Rønne, Bornholm, Denmark", "Olof Berg|M||"}, 1},
        {"stray-lines.ged",
         {"Anna Berg|F|Born at the farm by the lake.\nThe next line of the note was written without CONT,\nand so was "
          "this one.|1850/",
          "Olof Berg|||"},
         1},
    };
    // For each file: import it, then read back people, relationships and sources through separate
    // runner calls.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(BREVANTY_TEST_DATA_DIR) + "/gedcom-wild/" + c.file;
        const RunResult imported =
            invoke("import_gedcom", args({{"path", path}, {"name", c.file}, {"onProgress", "__CHANNEL__:1"}}));
        ASSERT_EQ(imported.status, 0) << imported.err;
        const std::string id = json::parse(imported.out).value().string;

        const RunResult listed = invoke("list_people", args({{"treeId", id}}));
        ASSERT_EQ(listed.status, 0) << listed.err;
        std::vector<std::string> people;
        const json::Value listed_people = json::parse(listed.out).value();
        for (const json::Value& person : listed_people.array) {
            std::string facts;
            // Facts are joined with ";", each written as dateText/place. For example, "3 MAR
            // 1850/Rønne, Bornholm, Denmark" is one fact with both a date and a place.
            for (const json::Value& fact : person.find("facts")->array)
                facts += (facts.empty() ? "" : ";") + fact.find("dateText")->string + "/" + fact.find("place")->string;
            people.push_back(person.find("name")->string + "|" + person.find("sex")->string + "|" +
                             person.find("notes")->string + "|" + facts);
        }
        // Sorted because the listing order of people is not relied on. The expected vectors are
        // written already in sorted order.
        std::ranges::sort(people);
        EXPECT_EQ(people, c.people);

        const RunResult links = invoke("list_relationships", args({{"treeId", id}}));
        ASSERT_EQ(links.status, 0) << links.err;
        EXPECT_EQ(json::parse(links.out).value().array.size(), c.links);

        const RunResult sources = invoke("list_sources", args({{"treeId", id}}));
        ASSERT_EQ(sources.status, 0) << sources.err;
        std::vector<std::string> listed_sources;
        const json::Value sources_value = json::parse(sources.out).value();
        for (const json::Value& source : sources_value.array)
            listed_sources.push_back(source.find("citation")->string + "|" + source.find("title")->string);
        // Sources are compared in the order they are listed, without sorting.
        EXPECT_EQ(listed_sources, c.sources);
    }
}

// A script names the file relative to its working folder; the media beside it are found there
// as they are by the file's full path.
TEST_F(ImportCommandsTest, AFileNamedRelativeToTheWorkingFolderBringsItsMedia) {
    // One media file sits beside the GEDCOM and one in a subfolder, both named relative to the
    // GEDCOM's folder.
    const fs::path folder = root / "export";
    write_file(folder / "family.ged", gedcom("0 @I1@ INDI\n1 NAME Ada\n1 OBJE\n2 FILE photo.jpg\n"
                                             "0 @I2@ INDI\n1 NAME Ben\n1 OBJE\n2 FILE photos/ben.jpg\n"));
    write_file(folder / "photo.jpg", "ada");
    write_file(folder / "photos" / "ben.jpg", "ben");
    const std::vector<std::string> options{"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string()};
    // Builds one runner command line. A preview takes only the path; an import also takes a name
    // and a progress channel. The runner is started in the given working folder with empty input.
    const auto call = [&](const fs::path& working_folder, const std::string& path, const std::string& command,
                          const std::string& name) {
        std::vector<std::string> arguments = options;
        arguments.push_back(command);
        arguments.push_back(command == "preview_gedcom"
                                ? args({{"path", path}})
                                : args({{"path", path}, {"name", name}, {"onProgress", "__CHANNEL__:1"}}));
        return run(arguments, "", working_folder);
    };
    // The same file named three ways: relative to its own folder, relative to the root, and by its
    // full path with "/" as the working folder.
    for (const auto& [working_folder, path] :
         {std::pair{folder, std::string("family.ged")}, std::pair{root, std::string("export/family.ged")},
          std::pair{fs::path("/"), (folder / "family.ged").string()}}) {
        SCOPED_TRACE(path);
        const RunResult preview = call(working_folder, path, "preview_gedcom", "");
        ASSERT_EQ(preview.status, 0) << preview.err;
        // The preview's first warning must count both media files, so both were found from each
        // way of naming the file.
        EXPECT_EQ(json::parse(preview.out).value().find("warnings")->array.at(0).string,
                  "2 locally available media file(s) will be copied into this tree.");

        // The path is also used as the tree name, which keeps the three imports apart.
        const RunResult imported = call(working_folder, path, "import_gedcom", path);
        ASSERT_EQ(imported.status, 0) << imported.err;
        const std::string id = json::parse(imported.out).value().string;
        const RunResult listed = invoke("list_people", args({{"treeId", id}}));
        ASSERT_EQ(listed.status, 0) << listed.err;
        const json::Value people = json::parse(listed.out).value();
        ASSERT_EQ(people.array.size(), 2u);
        std::vector<std::string> copied;
        for (const json::Value& person : people.array) {
            const RunResult attachments =
                invoke("list_attachments", args({{"treeId", id}, {"personId", person.find("id")->string}}));
            ASSERT_EQ(attachments.status, 0) << attachments.err;
            const json::Value listed_attachments = json::parse(attachments.out).value();
            for (const json::Value& attachment : listed_attachments.array)
                copied.push_back(read_file(db::trees_folder(data_dir) / id / attachment.find("relativePath")->string));
        }
        std::ranges::sort(copied);
        EXPECT_THAT(copied, ElementsAre("ada", "ben"));
    }
}

// Starts the runner with its standard error on a pipe and answers its pid and the pipe.
std::pair<pid_t, std::FILE*> start_runner(const std::vector<std::string>& arguments) {
    // Both ends are made before the spawn so the child inherits the write end. Failing to make the
    // pipe answers {-1, nullptr}.
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {-1, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end becomes the child's standard error, which is where progress messages go
    // without --lines.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    // Closing the read end in the child leaves it holding only the write end.
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    // Standard output is discarded; only the progress on standard error is read.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t pid = spawn_runner(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (pid < 0) {
        ::close(pipe_ends[0]);
        return {-1, nullptr};
    }
    // The caller reads with fgets and must fclose the stream.
    return {pid, ::fdopen(pipe_ends[0], "r")};
}

TEST_F(ImportCommandsTest, AnImportKilledMidwayLeavesNothingAfterTheNextStart) {
    const std::string big = (root / "big.ged").string();
    // Generates a file of 100000 people. Its standard output is discarded.
    const std::string generate = std::string(BREVANTY_BIN_DIR) + "/gedcom_generator 100000 " + big + " >/dev/null";
    ASSERT_EQ(std::system(generate.c_str()), 0);

    auto [pid, progress] =
        start_runner({"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string(), "import_gedcom",
                      args({{"path", big}, {"name", "Big"}, {"onProgress", "__CHANNEL__:1"}})});
    ASSERT_GT(pid, 0);
    ASSERT_NE(progress, nullptr);
    // The first hundred people are written: the tree exists and its transaction is open.
    char line[256];
    bool midway = false;
    // With 100000 people, the message for 100 completed is the first count after 0, since counts
    // are reported every hundred. If the stream ends first, midway stays false and the test stops.
    while (!midway && std::fgets(line, sizeof line, progress) != nullptr)
        midway = std::string(line) == "{\"phase\":\"people\",\"completed\":100,\"total\":100000}\n";
    ASSERT_TRUE(midway);
    // SIGKILL cannot be caught, so the runner has no chance to clean up after itself.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(progress);
    ASSERT_TRUE(WIFSIGNALED(status));

    // What the import left: a catalog row in the importing state and the tree's folder.
    {
        // Opened inside a block so this handle is gone before the next runner process opens the
        // store.
        auto catalog = db::open_catalog(data_dir).value();
        EXPECT_EQ(catalog.query_value<std::string>("SELECT group_concat(name||':'||state) FROM trees").value(),
                  "Big:importing");
    }
    // Exactly one tree folder is left behind by the killed import.
    EXPECT_EQ(std::distance(fs::directory_iterator(db::trees_folder(data_dir)), fs::directory_iterator()), 1);

    // The next start clears it away before any call is answered.
    EXPECT_THAT(tree_names(), ElementsAre());
    EXPECT_EQ(db::open_catalog(data_dir).value().query_value<std::int64_t>("SELECT count(*) FROM trees").value(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(db::trees_folder(data_dir)), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace brevanty::import_test
