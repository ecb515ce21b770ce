// The restore of a tree backup: reading the archive, checking each entry's name and size, the
// manifest, the database's integrity and that it holds a tree this program can read. A restored
// tree is removed again at once; a refused archive must leave no tree folder behind.
#include <cstdlib>

#include "archive/archive.h"
#include "db/store.h"
#include "fuzz_support.h"

using namespace brevanty;

namespace {

const std::filesystem::path& data_dir() {
    static const std::filesystem::path dir = [] {
        auto ready = db::init_store(fuzz::scratch_folder() / "store");
        if (!ready) std::abort();
        return *ready;
    }();
    return dir;
}

bool trees_folder_empty() {
    std::error_code error;
    auto it = std::filesystem::directory_iterator(db::trees_folder(data_dir()), error);
    return error || it == std::filesystem::directory_iterator();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::write_scratch_file("backup.zip", data, size);
    auto restored = archive::restore_tree_blocking(data_dir(), path);
    if (restored && !db::remove_tree_from_store(data_dir(), *restored)) std::abort();
    if (!trees_folder_empty()) std::abort();
    return 0;
}
