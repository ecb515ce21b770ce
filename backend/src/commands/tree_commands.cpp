// The commands of the tree catalog and the change log.
#include "commands/handlers.h"
#include "db/change_log.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "db/undo.h"

namespace brevanty::commands {

// This form names the argument types as template arguments and the keys as trailing strings
// instead of a contract. The lambda supplies the fixed Ready state, so the page passes only the
// name.
Result<std::string> create_tree(const Invocation& call) {
    // "ready": the new tree is listed at once (an import creates its tree as importing).
    return store_call<std::string>(
        call,
        [](const auto& store, const auto& name) { return db::create_tree_database(store, name, db::TreeState::Ready); },
        "name");
}

// The keys are read in the order of the types, "treeId" then "name", and reach the catalog service
// in that order after the data folder.
Result<std::string> rename_tree(const Invocation& call) {
    return store_call<std::string, std::string>(call, db::rename_tree_in_catalog, "treeId", "name");
}

// An empty type list: the service receives only the data folder.
Result<BlockingJob> list_trees(const Invocation& call) {
    return store_job<>(call, db::list_catalog_trees);
}

Result<BlockingJob> delete_tree(const Invocation& call) {
    return store_job<std::string>(call, db::remove_tree_from_store, "treeId");
}

Result<BlockingJob> get_last_opened_tree(const Invocation& call) {
    return store_job<>(call, db::read_last_opened_tree);
}

Result<BlockingJob> set_last_opened_tree(const Invocation& call) {
    return store_job<std::string>(call, db::store_last_opened_tree, "treeId");
}

Result<BlockingJob> list_changes(const Invocation& call) {
    return store_job<std::string>(call, db::list_tree_changes, "treeId");
}

// Both ids are required strings; a missing one is refused before the undo runs.
Result<std::string> undo_change(const Invocation& call) {
    return store_call<std::string, std::string>(call, db::undo_tree_change, "treeId", "changeId");
}

}  // namespace brevanty::commands
