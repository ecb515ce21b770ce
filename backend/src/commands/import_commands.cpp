// The commands of GEDCOM import and tree archives.
#include "archive/archive.h"
#include "commands/handlers.h"
#include "gedcom/gedcom.h"
#include "gedcom/import.h"

namespace brevanty::commands {

Result<BlockingJob> preview_gedcom(const Invocation& call) {
    auto [path] = BV_TRY(decode_all(call, contract::preview_gedcom));
    return blocking_job([path = std::move(path)] { return preview_gedcom_file(path); });
}

Result<BlockingJob> import_gedcom(const Invocation& call) {
    return store_job(call, contract::import_gedcom,
                     [](const std::filesystem::path& store, const std::string& path, const std::string& name,
                        const ProgressChannel& channel) {
                         // Every message leaves from the job's thread, so all of them precede the answer.
                         return import_gedcom_into_new_tree(
                             store, path, name, [&](const ImportProgress& progress) { channel.send_record(progress); });
                     });
}

Result<BlockingJob> backup_tree(const Invocation& call) {
    return store_job(call, contract::backup_tree, archive::backup_tree_blocking);
}

Result<BlockingJob> restore_tree(const Invocation& call) {
    return store_job(call, contract::restore_tree, archive::restore_tree_blocking);
}

}  // namespace brevanty::commands
