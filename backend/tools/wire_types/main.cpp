// brevanty-wire-types: writes the page's TypeScript modules of the wire contract (the records and
// the commands, from the back end's descriptors), or checks that the committed ones are current.
//
//   brevanty-wire-types --write DIR    writes DIR/wire.generated.ts and DIR/wireShapes.generated.ts
//   brevanty-wire-types --check DIR    status 1, naming each file that differs from what --write writes
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wire_types/typescript.h"

using namespace brevanty;

namespace {

constexpr std::string_view regenerate_hint = "cmake --build build --target wire_types";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string_view(argv[1]) != "--write" && std::string_view(argv[1]) != "--check")) {
        std::fputs("usage: brevanty-wire-types --write DIR | --check DIR\n", stderr);
        return 2;
    }
    const bool check = std::string_view(argv[1]) == "--check";
    const std::string dir = argv[2];
    const wire::Model model = wire::program_model();
    const std::vector<std::pair<std::string, std::string>> files = {
        {dir + "/wire.generated.ts", wire::typescript_types(model)},
        {dir + "/wireShapes.generated.ts", wire::typescript_shapes(model)},
    };
    int status = 0;
    for (const auto& [path, text] : files) {
        if (check && read_file(path) != text) {
            std::fprintf(stderr, "%s is not what the back end's descriptors give: run `%.*s` and commit it\n",
                         path.c_str(), static_cast<int>(regenerate_hint.size()), regenerate_hint.data());
            status = 1;
        } else if (!check && !write_file(path, text)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
