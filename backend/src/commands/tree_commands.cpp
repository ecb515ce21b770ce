// The commands of the tree catalog and the change log.
#include "commands/handlers.h"
#include "db/change_log.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "db/undo.h"

namespace brevanty::commands {

Result<std::string> create_tree(const Invocation& call) {
    // "ready": the new tree is listed at once (an import creates its tree as importing).
    return store_call(call, contract::create_tree, [](const auto& store, const auto& name) {
        return db::create_tree_database(store, name, db::TreeState::Ready);
    });
}

Result<std::string> rename_tree(const Invocation& call) {
    return store_call(call, contract::rename_tree, db::rename_tree_in_catalog);
}

Result<BlockingJob> list_trees(const Invocation& call) {
    return store_job(call, contract::list_trees, db::list_catalog_trees);
}

Result<BlockingJob> delete_tree(const Invocation& call) {
    return store_job(call, contract::delete_tree, db::remove_tree_from_store);
}

Result<BlockingJob> get_last_opened_tree(const Invocation& call) {
    return store_job(call, contract::get_last_opened_tree, db::read_last_opened_tree);
}

Result<BlockingJob> set_last_opened_tree(const Invocation& call) {
    return store_job(call, contract::set_last_opened_tree, db::store_last_opened_tree);
}

Result<BlockingJob> list_changes(const Invocation& call) {
    return store_job(call, contract::list_changes, db::list_tree_changes);
}

Result<std::string> undo_change(const Invocation& call) {
    return store_call(call, contract::undo_change, db::undo_tree_change);
}

}  // namespace brevanty::commands
