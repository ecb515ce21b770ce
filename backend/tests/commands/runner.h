// Runs build/bin/brevanty-invoke in a temporary folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "folder.h"

namespace brevanty::commands::testing {

// status is the runner's exit code, or -1 when it did not exit normally.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps text in single quotes for the shell. Each embedded quote closes the quoting, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
inline std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out.push_back(c);
    }
    return out + "'";
}

class RunnerTest : public FolderTest {
protected:
    // Runs the runner with these arguments (and this standard input), in this working folder when
    // one is given.
    RunResult run(const std::vector<std::string>& args, const std::string& input = "",
                  const std::filesystem::path& working_folder = {}) {
        // Standard input and both outputs go through files in the test's root folder, and each run
        // overwrites them.
        std::ofstream(root / "stdin") << input;
        std::string command = working_folder.empty() ? "" : "cd " + shell_quoted(working_folder.string()) + " && ";
        command += shell_quoted(std::string(BREVANTY_BIN_DIR) + "/brevanty-invoke");
        for (const auto& arg : args) command += " " + shell_quoted(arg);
        command += " <" + shell_quoted((root / "stdin").string()) + " >" + shell_quoted((root / "stdout").string()) +
                   " 2>" + shell_quoted((root / "stderr").string());
        // std::system runs the line through the shell and answers a wait status, which is decoded
        // below.
        int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = read_file(root / "stdout");
        result.err = read_file(root / "stderr");
        return result;
    }

    // One call with the test's data folder and gazetteer.
    RunResult invoke(const std::string& command, const std::string& args_json = "{}") {
        // Both options come before the command name and its JSON arguments.
        return run({"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string(), command, args_json});
    }
};

}  // namespace brevanty::commands::testing
