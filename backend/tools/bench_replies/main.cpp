// Benchmark of hostile replies just under the HTTP body cap: the four research services and the
// local model server's model list answer with megabytes of tiny values, and the commands that
// read them (research_search, ollama_status) run through the real setup step and dispatcher.
// Each case runs in a fresh process of this program, so its peak memory (VmHWM) is that of the
// one call; the parent serves the replies from 127.0.0.1 and prints one line per case.
//
//     bench_replies [--dir FOLDER]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <httplib.h>
#include <unistd.h>

#include "app/setup.h"
#include "bench_support.h"
#include "commands/dispatch.h"
#include "core/json.h"
#include "net/http_client.h"
#include "research/services.h"
#include "single_answer.h"

using namespace brevanty;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The request paths the server answers, one for each research service and one for the local model
// server's model list. A case's bodies are keyed by these same strings.
constexpr const char* kWikiTree = "/api.php";
constexpr const char* kWikidata = "/w/api.php";
constexpr const char* kChroniclingAmerica = "/collections/chronicling-america/";
constexpr const char* kEuropeana = "/record/v2/search.json";
constexpr const char* kTags = "/api/tags";

// Room left under the cap for the text around the repeated values.
constexpr std::size_t kSlack = 64;

// `head`, then `item` joined by commas as often as the cap allows, then `tail`.
std::string filled(std::string_view head, std::string_view item, std::string_view tail) {
    // The byte budget for the repeated items: the cap, minus the slack, minus the fixed text on
    // either side. The finished body therefore ends at most kSlack bytes under the cap.
    const std::size_t room = net::kDefaultBodyCap - kSlack - head.size() - tail.size();
    std::string body(head);
    // Reserving the full cap up front means the loop never reallocates, which would briefly hold
    // two copies of a string near 16 MiB.
    body.reserve(net::kDefaultBodyCap);
    // Each item costs its length plus one comma, so the loop stops once one more item would pass
    // `room`. For example, with item "{}" and room 30, count runs from 0 to 9 and appends ten
    // items, 29 bytes with their nine commas; at count 10, 11 * 3 = 33 > 30 ends it.
    for (std::size_t count = 0; (count + 1) * (item.size() + 1) <= room; ++count) {
        if (count > 0) body.push_back(',');
        body.append(item);
    }
    body.append(tail);
    return body;
}

// One benchmark case: its printed label, the child command to run, and the reply body for each
// request path.
struct Case {
    const char* name;
    const char* command;  // "research" or "status"
    // Path to reply body. Paths the case leaves out answer "{}" through the handler in Replies.
    std::map<std::string, std::string> bodies;
};

// The order here is the order of the printed lines and of the case-N folders.
std::vector<Case> cases() {
    // A top-level array of empty objects, without the wrapper object each reader looks for its
    // list in.
    const std::string bare = filled("[", "{}", "]");
    // Puts the repeated items where each service's list is read from: WikiTree's inside "matches"
    // of the first array element, the others under their own key.
    auto research_lists = [](std::string_view wikitree_item, std::string_view item) {
        return std::map<std::string, std::string>{
            {kWikiTree, filled(R"([{"matches":[)", wikitree_item, "]}]")},
            {kWikidata, filled(R"({"search":[)", item, "]}")},
            {kChroniclingAmerica, filled(R"({"results":[)", item, "]}")},
            {kEuropeana, filled(R"({"items":[)", item, "]}")},
        };
    };
    // One string of 'a's that leaves 2 * kSlack bytes for the JSON around it, so every long-text
    // body stays under the cap.
    const std::string long_text(net::kDefaultBodyCap - 2 * kSlack, 'a');
    return {
        {"research, [{},{},...] from each service",
         "research",
         {{kWikiTree, bare}, {kWikidata, bare}, {kChroniclingAmerica, bare}, {kEuropeana, bare}}},
        {"research, {} in each service's list", "research", research_lists("{}", "{}")},
        {"research, usable hits in each list", "research", research_lists(R"({"Name":"A-1"})", R"({"id":"Q1"})")},
        {"research, one long title in each list",
         "research",
         {{kWikiTree, R"([{"matches":[{"Name":"A-1","FirstName":")" + long_text + R"("}]}])"},
          {kWikidata, R"({"search":[{"id":"Q1","label":")" + long_text + R"("}]})"},
          {kChroniclingAmerica, R"({"results":[{"id":"x","title":")" + long_text + R"("}]})"},
          {kEuropeana, R"({"items":[{"id":"/1","title":[")" + long_text + R"("]}]})"}}},
        {"research, one long text nobody reads",
         "research",
         {{kWikiTree, R"([{"matches":[],"x":")" + long_text + R"("}])"},
          {kWikidata, R"({"x":")" + long_text + R"("})"},
          {kChroniclingAmerica, R"({"x":")" + long_text + R"("})"},
          {kEuropeana, R"({"x":")" + long_text + R"("})"}}},
        {"status, [{},{},...]", "status", {{kTags, bare}}},
        {"status, {} in models", "status", {{kTags, filled(R"({"models":[)", "{}", "]}")}}},
        {"status, a name in each of models", "status", {{kTags, filled(R"({"models":[)", R"({"name":"m"})", "]}")}}},
    };
}

// Serves the current case's bodies; any other path answers "{}".
class Replies {
public:
    // Binds to loopback on a free port, listens on its own thread, and waits until the server
    // runs, so url() can be handed to the first child at once.
    Replies() {
        // The body is copied under the lock, so serve() may swap the map while a request is being
        // answered.
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            std::string body = "{}";
            {
                std::lock_guard lock(mutex_);
                if (auto it = bodies_.find(request.path); it != bodies_.end()) body = it->second;
            }
            response.set_content(body, "application/json");
        };
        for (const char* path : {kWikiTree, kWikidata, kChroniclingAmerica, kEuropeana, kTags})
            server_.Get(path, handler);
        // The port is chosen by the system and kept for url().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() must come first: listen_after_bind() only returns after it, and join() would
    // otherwise wait forever.
    ~Replies() {
        server_.stop();
        thread_.join();
    }
    // Replaces every body at once; it is called before each child starts, so a child sees only its
    // own case.
    void serve(std::map<std::string, std::string> bodies) {
        std::lock_guard lock(mutex_);
        bodies_ = std::move(bodies);
    }
    std::string url() const { return fmt::format("http://127.0.0.1:{}", port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
};

// The answer object passed to dispatch; channel messages are dropped, and only the final answer
// read through wait() counts.
class Answer : public tools::SingleAnswer {
public:
    void send_channel(uint64_t, std::string) override {}
};

// Dispatches one command through the real dispatcher and blocks until its answer arrives. It
// returns whether the call succeeded, with the answer text.
std::pair<bool, std::string> call(const std::shared_ptr<const commands::AppState>& state, const std::string& command,
                                  const std::string& args_json) {
    auto answer = std::make_shared<Answer>();
    commands::dispatch_call(state, commands::Call{command, json::parse(args_json).value(), answer});
    std::string text;
    bool ok = answer->wait(text);
    return {ok, std::move(text)};
}

// What an answer says, shortened for one line.
std::string gist(const std::string& text) {
    // Keeps each printed line short. For example, a 15,000,000-character answer shows its first 90
    // characters and then "... (15.0 MB)".
    constexpr std::size_t shown = 90;
    if (text.size() <= shown) return text;
    return fmt::format("{}... ({:.1f} MB)", text.substr(0, shown), static_cast<double>(text.size()) / 1e6);
}

// The child: one command against the fake, then "<peak before KiB> <peak KiB> <ms> <answer>".
int run_case(const std::string& command, const std::string& url, const fs::path& dir) {
    // The model server and, below, every research service point at the parent's server, so each
    // reply the command reads is the case's body.
    app::SetupOptions setup;
    setup.data_dir = dir / "data";
    setup.model_server = url;
    // Neither command reads the gazetteer; the setup step only wants a file where it looks.
    setup.gazetteer = dir / "unused-gazetteer.sqlite";
    fs::create_directories(dir);
    // The placeholder stays empty; it only needs to exist.
    std::FILE* placeholder = std::fopen(setup.gazetteer->c_str(), "w");
    if (placeholder != nullptr) std::fclose(placeholder);
    auto made = app::setup_hook(setup);
    if (!made) {
        std::fprintf(stderr, "setup failed: %s\n", made.error().message.c_str());
        return 1;
    }
    // Replaces the research services made by setup with ones whose base is the local URL.
    made->research = std::make_shared<const research::ResearchServices>(research::ResearchServices::all_at(url));
    auto state = std::make_shared<const commands::AppState>(std::move(*made));

    std::string name = "ollama_status", args = "{}";
    if (command == "research") {
        // research_search needs an existing tree, so one is first created through the same
        // dispatcher and its id is put into the arguments.
        auto created = call(state, "create_tree", R"({"name":"Bench"})");
        auto tree = json::parse(created.second);
        if (!created.first || !tree || tree->find("id") == nullptr) {
            std::fprintf(stderr, "create_tree failed: %s\n", created.second.c_str());
            return 1;
        }
        name = "research_search";
        // Doubled braces are literal braces in the format string; the query asks all four sources.
        args = fmt::format(R"({{"treeId":"{}","query":{{"name":"Anna Lind","livingLeads":true,"europeanaKey":"k",)"
                           R"("sources":["wikitree","wikidata","chronicling_america","europeana"]}}}})",
                           tree->find("id")->string);
    }
    // Read after setup and tree creation. Because VmHWM only rises, a peak equal to this figure
    // means the call itself never reached a new high.
    const long before = bench::peak_resident_kib();
    const auto start = Clock::now();
    auto [ok, text] = call(state, name, args);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The parent reads the first three numbers and prints the rest as the answer.
    std::printf("%ld %ld %.0f %s%s\n", before, bench::peak_resident_kib(), ms, ok ? "" : "error: ", gist(text).c_str());
    return 0;
}

}  // namespace

// The same program runs in two roles: with --case and --url it is the child running one call;
// otherwise it is the parent serving replies and starting one child per case.
int main(int argc, char** argv) {
    std::optional<std::string> only_case, url;
    fs::path dir;
    // Arguments are read in pairs. Unknown flags are skipped, and a lone final argument is
    // ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view arg = argv[i];
        if (arg == "--case") only_case = argv[i + 1];
        else if (arg == "--url") url = argv[i + 1];
        else if (arg == "--dir") dir = argv[i + 1];
    }
    if (only_case && url) return run_case(*only_case, *url, dir);

    // Without --dir, a folder named by the process id is used and removed at the end; a given
    // folder is kept.
    const bool own_dir = dir.empty();
    if (own_dir) dir = fs::temp_directory_path() / fmt::format("brevanty-bench-replies-{}", ::getpid());
    fs::create_directories(dir);
    const std::string self = bench::own_program().string();
    // One server serves every case; only its bodies change between children.
    Replies replies;
    std::printf("%-42s %12s %12s  %s\n", "case (each reply just under 16 MiB)", "peak MB", "call ms", "answer");
    int case_number = 0;
    for (Case& c : cases()) {
        replies.serve(std::move(c.bodies));
        // Each child gets its own data folder, so no tree or state carries over from one case to
        // the next.
        const fs::path data = dir / fmt::format("case-{}", ++case_number);
        // Yields nothing if the child exits with a non-zero status, for example after setup or
        // tree creation fails.
        const auto line = bench::output_of({self, "--case", c.command, "--url", replies.url(), "--dir", data.string()});
        long before = 0, peak = 0;
        double ms = 0;
        int consumed = 0;
        // The space before %n also consumes the whitespace after the milliseconds, so `consumed`
        // points at the answer's first character. %n does not add to sscanf's count, hence the
        // check for fewer than 3.
        if (!line || std::sscanf(line->c_str(), "%ld %ld %lf %n", &before, &peak, &ms, &consumed) < 3) {
            std::printf("%-42s failed\n", c.name);
            continue;
        }
        const std::string answer = line->substr(static_cast<std::size_t>(consumed));
        // Peak is in KiB, so dividing by 1024 gives MiB.
        std::printf("%-42s %12.1f %12.0f  %s\n", c.name, static_cast<double>(peak) / 1024.0, ms, answer.c_str());
        std::printf("%-42s %12.1f\n", "  (peak before the call)", static_cast<double>(before) / 1024.0);
        std::fflush(stdout);
    }
    // Only the folder this run made itself is removed.
    if (own_dir) fs::remove_all(dir);
    return 0;
}
