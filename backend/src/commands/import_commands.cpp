// The commands of GEDCOM import and tree archives.
#include "archive/archive.h"
#include "commands/handlers.h"
#include "gedcom/gedcom.h"
#include "gedcom/import.h"

namespace brevanty::commands {

Result<BlockingJob> preview_gedcom(const Invocation& call) {
    auto path = BV_TRY(call.arg<std::string>("path"));
    return blocking_job([path = std::move(path)] { return preview_gedcom_file(path); });
}

Result<BlockingJob> import_gedcom(const Invocation& call) {
    // The data folder comes first, so a call without the store state is refused before any
    // argument is read.
    auto store = BV_TRY(call.store());
    auto [path, name] = BV_TRY((decode_all<std::string, std::string>(call, "path", "name")));
    // The channel is fetched after path and name; a bad onProgress value refuses the call before
    // any job is built.
    auto channel = BV_TRY(call.channel("onProgress"));
    // Everything the job needs is moved into the lambda, so it no longer depends on the invocation
    // once started.
    return blocking_job(
        [store = std::move(store), path = std::move(path), name = std::move(name), channel = std::move(channel)] {
            // Every message leaves from the job's thread, so all of them precede the answer.
            return import_gedcom_into_new_tree(store, path, name,
                                               [&](const ImportProgress& progress) { channel.send_record(progress); });
        });
}

Result<BlockingJob> backup_tree(const Invocation& call) {
    return store_job<std::string, std::string>(call, archive::backup_tree_blocking, "treeId", "path");
}

Result<BlockingJob> restore_tree(const Invocation& call) {
    return store_job<std::string>(call, archive::restore_tree_blocking, "path");
}

}  // namespace brevanty::commands
