// The damaged and hostile inputs of the shared data through the headless runner: each is refused
// with its own message or read correctly, within bounded memory, leaving nothing behind and the
// catalog as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/runner.h"
#include "core/json.h"
#include "db/store.h"
#include "fake_server.h"
#include "net/http_client.h"
#include "research/fake_services.h"
#include "runner_process.h"

namespace brevanty::import_test {
namespace {

namespace fs = std::filesystem;
using commands::testing::read_file;
using commands::testing::RunnerTest;
using ::testing::ElementsAre;

const fs::path hostile_dir = fs::path(BREVANTY_TEST_DATA_DIR) / "hostile";

struct MeasuredRun {
    int status = -1;  // the exit status, or -1 when the runner did not exit by itself
    std::string out;
    std::string err;
    long peak_kib = 0;  // the runner's peak resident memory
};

std::string path_args(const fs::path& path, std::string_view extra = "") {
    json::Writer w;
    w.begin_object();
    w.key("path");
    w.string(path.string());
    w.end_object();
    std::string text = std::move(w).take();
    if (!extra.empty()) text.insert(text.size() - 1, extra);
    return text;
}

class HostileInputTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // A tree that every refusal must leave as it is.
        const auto created = invoke("create_tree", R"({"name":"Kept"})");
        ASSERT_EQ(created.status, 0) << created.err;
        kept_tree = json::parse(created.out).value().find("id")->string;
    }

    // Runs the runner in a process of its own and takes its peak memory from the kernel.
    MeasuredRun run_measured(const std::vector<std::string>& arguments, const std::string& input = "") {
        std::ofstream(root / "stdin", std::ios::binary) << input;
        std::vector<std::string> all{"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, (root / "stdin").c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (root / "stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (root / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Until it execs, a spawned process counts this one's peak memory as its own: the peak is
        // set back to what this process holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const pid_t pid = spawn_runner(all, actions);
        posix_spawn_file_actions_destroy(&actions);
        MeasuredRun result;
        if (pid < 0) return result;
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = read_file(root / "stdout");
        result.err = read_file(root / "stderr");
        result.peak_kib = usage.ru_maxrss;
        return result;
    }

    // The catalog holds the kept tree alone, ready, and the trees folder its folder alone.
    void expect_only_the_kept_tree() {
        auto catalog = db::open_catalog(data_dir).value();
        EXPECT_EQ(catalog.query_value<std::string>("SELECT group_concat(id||':'||name||':'||state) FROM trees").value(),
                  kept_tree + ":Kept:ready");
        std::vector<std::string> folders;
        for (const auto& entry : fs::directory_iterator(db::trees_folder(data_dir)))
            folders.push_back(entry.path().filename().string());
        EXPECT_THAT(folders, ElementsAre(kept_tree));
        const auto listed = invoke("list_trees");
        EXPECT_EQ(listed.status, 0) << listed.err;
    }

    std::string kept_tree;
};

// Far below what the old note folding took (over a gigabyte) and the old nesting (a crash).
constexpr long small_input_peak_kib = 200 * 1024;

// The bound for a command reading replies as large as the HTTP body cap lets through.
constexpr long reply_peak_kib = 200 * 1024;

TEST_F(HostileInputTest, EveryDamagedBackupIsRefusedWithItsOwnMessage) {
    const std::string mismatch = "Backup database does not match the tree format: ";
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"manifest-closed-500000.zip", "JSON nested deeper than 256 levels"},
        {"manifest-unclosed-500000.zip", "JSON nested deeper than 256 levels"},
        {"restore-drop-meta.zip", mismatch + "table meta is missing"},
        {"restore-drop-relationships.zip", mismatch + "table relationships is missing"},
        {"restore-blob-sex.zip", mismatch + "column people.sex holds a blob value"},
        {"restore-blob-fact-kind.zip", mismatch + "column facts.kind holds a blob value"},
        {"restore-real-version.zip", mismatch + "column people.version holds a real value"},
        {"restore-text-version.zip", mismatch + "column people.version holds a text value"},
        {"restore-null-name-loose-table.zip", mismatch + "column people.name holds a null value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const MeasuredRun result = run_measured({"restore_tree", path_args(hostile_dir / c.file)});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_LT(result.peak_kib, small_input_peak_kib);
        expect_only_the_kept_tree();
    }
}

TEST_F(HostileInputTest, DeepNestingOnTheRunnersInputIsRefusedAndTheRunnerGoesOn) {
    const std::string deep(500'000, '[');
    std::string nested_args;
    for (int i = 0; i < 300; ++i) nested_args += "[";
    std::string within;  // nesting a request may hold: the arguments stay at depth 256
    for (int i = 0; i < 254; ++i) within += "[";
    for (int i = 0; i < 254; ++i) within += "]";
    const MeasuredRun result =
        run_measured({"--lines"}, deep + "\n" + R"({"id":1,"cmd":"list_trees","args":)" + nested_args + "}\n" +
                                      R"({"id":2,"cmd":"list_trees","args":{"extra":)" + within + "}}\n" +
                                      R"({"id":3,"cmd":"list_trees"})" + "\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string listed = R"([{"id":")" + kept_tree + R"(","name":"Kept",)";
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < result.out.size();) {
        const std::size_t end = result.out.find('\n', start);
        lines.push_back(result.out.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0], R"({"id":null,"error":"invalid request line: JSON nested deeper than 256 levels"})");
    EXPECT_EQ(lines[1], R"({"id":null,"error":"invalid request line: JSON nested deeper than 256 levels"})");
    // The calls within the bound are answered in either order.
    for (const std::string& line : {lines[2], lines[3]}) {
        const json::Value answer = json::parse(line).value();
        ASSERT_NE(answer.find("ok"), nullptr) << line;
        json::Writer w;
        w.value(*answer.find("ok"));
        EXPECT_TRUE(w.text().starts_with(listed)) << line;
    }
    EXPECT_LT(result.peak_kib, small_input_peak_kib);

    // One argument of the command line holds at most 128 KiB.
    const MeasuredRun one = run_measured({"list_trees", std::string(100'000, '[')});
    EXPECT_EQ(one.status, 2);
    EXPECT_EQ(one.err, "ARGS_JSON is not valid JSON: JSON nested deeper than 256 levels\n");
    expect_only_the_kept_tree();
}

TEST_F(HostileInputTest, ManyNotesUnderOneEventAreFoldedInBoundedMemory) {
    const fs::path file = hostile_dir / "event-notes-7500.ged";
    const MeasuredRun preview = run_measured({"preview_gedcom", path_args(file)});
    ASSERT_EQ(preview.status, 0) << preview.err;
    const json::Value counts = json::parse(preview.out).value();
    EXPECT_EQ(counts.find("peopleCount")->unsigned_, 1u);
    EXPECT_LT(preview.peak_kib, small_input_peak_kib);

    const MeasuredRun imported =
        run_measured({"import_gedcom", path_args(file, R"(,"name":"Notes","onProgress":"__CHANNEL__:1")")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_LT(imported.peak_kib, small_input_peak_kib);
    const std::string tree = json::parse(imported.out).value().string;

    // Every note is kept, in order, one per line of the fact's detail.
    auto conn =
        db::open_sqlite_connection(db::trees_folder(data_dir) / tree / "tree.sqlite", db::OpenMode::ExistingOnly)
            .value();
    const std::string detail =
        conn.query_value<std::string>("SELECT detail FROM facts WHERE kind='occupation'").value();
    std::string expected = "x";
    for (int i = 0; i < 7500; ++i) expected += "\nUnresolved GEDCOM note reference: @N9@";
    EXPECT_EQ(detail, expected);
}

// Serves `head`, then "{}" as often as fits under the body cap, then `tail`: millions of tiny
// values. The body is made as it is sent, so the test process never holds it: a process started
// from the test counts the test's own memory as its own until it execs.
void serve_empty_objects(httplib::Server& server, const std::string& path, std::string head, std::string tail) {
    server.Get(path, [head, tail](const httplib::Request&, httplib::Response& response) {
        const std::size_t objects = (net::kDefaultBodyCap - head.size() - tail.size()) / 3;
        const std::size_t size = head.size() + objects * 3 - 1 + tail.size();
        auto byte_at = [head, tail, size](std::size_t at) {
            if (at < head.size()) return head[at];
            if (at >= size - tail.size()) return tail[at - (size - tail.size())];
            return "{},"[(at - head.size()) % 3];
        };
        response.set_content_provider(size, "application/json",
                                      [byte_at](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          std::string chunk(std::min<std::size_t>(length, 64 * 1024), ' ');
                                          for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = byte_at(offset + i);
                                          return sink.write(chunk.data(), chunk.size());
                                      });
    });
}

// Replies of empty objects up to the body cap, from all four research services at once and from
// the local model server. Read as value trees they took gigabytes and ran past the time-outs;
// read list element by list element they stay far below.
TEST_F(HostileInputTest, RepliesOfEmptyObjectsUpToTheBodyCapStayWithinMemory) {
    using namespace research::testing;
    test_support::FakeServer fake;
    serve_empty_objects(fake.server(), kWikiTreePath, R"([{"matches":[)", "]}]");
    serve_empty_objects(fake.server(), kWikidataPath, R"({"search":[)", "]}");
    serve_empty_objects(fake.server(), kChroniclingAmericaPath, R"({"results":[)", "]}");
    serve_empty_objects(fake.server(), kEuropeanaPath, R"({"items":[)", "]}");
    serve_empty_objects(fake.server(), "/api/tags", R"({"models":[)", "]}");
    fake.start();

    const MeasuredRun searched = run_measured(
        {"--research-url", fake.base_url(), "research_search",
         R"({"treeId":")" + kept_tree +
             R"(","query":{"name":"Anna Lind","livingLeads":false,)"
             R"("europeanaKey":"k","sources":["wikitree","wikidata","chronicling_america","europeana"]}})"});
    ASSERT_EQ(searched.status, 0) << searched.err;
    const json::Value reply = json::parse(searched.out).value();
    EXPECT_TRUE(reply.find("results")->array.empty());
    // Every service answered with its list (a WikiTree reply without one is a failure).
    EXPECT_TRUE(reply.find("providerErrors")->array.empty()) << searched.out;
    EXPECT_LT(searched.peak_kib, reply_peak_kib);

    const MeasuredRun status = run_measured({"--model-url", fake.base_url(), "ollama_status"});
    ASSERT_EQ(status.status, 0) << status.err;
    EXPECT_EQ(status.out,
              R"({"available":true,"models":[],"message":"Ollama is running. Install a model to enable explanations."})"
              "\n");
    EXPECT_LT(status.peak_kib, reply_peak_kib);
}

}  // namespace
}  // namespace brevanty::import_test
