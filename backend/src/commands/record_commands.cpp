// The commands that read and write the records of one tree.
#include <optional>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "db/attachments.h"
#include "db/home_person.h"
#include "db/people.h"
#include "db/records.h"
#include "db/relationships.h"
#include "db/sources.h"
#include "db/tree_db.h"

namespace brevanty::commands {
namespace {

using Ids = std::vector<std::string>;
using OptionalText = std::optional<std::string>;

// Opens the tree, runs one read on that connection and closes it, whatever the read's outcome;
// a tree that does not open answers the open step's message and is not read.
template <typename Read>
auto read_on_tree(Read read) {
    return [read](const std::filesystem::path& store,
                  const std::string& tree_id) -> decltype(read(std::declval<db::Connection&>())) {
        auto conn = BV_TRY(db::open_tree_db(store, tree_id));
        return read(conn);
    };
}

}  // namespace

Result<BlockingJob> list_people(const Invocation& call) {
    return store_job<std::string, OptionalText>(call, db::search_people, "treeId", "search");
}

Result<BlockingJob> load_tree_core(const Invocation& call) {
    return store_job<std::string>(
        call,
        [](const std::filesystem::path& store, const std::string& tree_id) -> Result<JsonText> {
            return JsonText{BV_TRY(db::write_tree_core_answer(store, tree_id))};
        },
        "treeId");
}

Result<BlockingJob> get_person(const Invocation& call) {
    return store_job<std::string, std::string>(call, db::read_person_in_tree, "treeId", "personId");
}

Result<BlockingJob> save_person(const Invocation& call) {
    return store_job<std::string, PersonInput>(call, db::save_person_record, "treeId", "input");
}

Result<std::string> preview_people_deletion(const Invocation& call) {
    return store_call<std::string, Ids>(call, db::preview_people_deletion_counts, "treeId", "personIds");
}

Result<std::string> delete_people(const Invocation& call) {
    return store_call<std::string, Ids>(call, db::delete_people_records, "treeId", "personIds");
}

Result<BlockingJob> get_home_person(const Invocation& call) {
    return store_job<std::string>(call, read_on_tree([](db::Connection& conn) { return db::read_home_person(conn); }),
                                  "treeId");
}

Result<std::string> set_home_person(const Invocation& call) {
    return store_call<std::string, std::string>(call, db::store_home_person, "treeId", "personId");
}

Result<std::string> clear_home_person(const Invocation& call) {
    return store_call<std::string>(call, db::clear_home_person_record, "treeId");
}

Result<BlockingJob> list_relationships(const Invocation& call) {
    return store_job<std::string>(
        call, read_on_tree([](db::Connection& conn) { return db::list_tree_relationships(conn); }), "treeId");
}

Result<std::string> add_relationship(const Invocation& call) {
    return store_call<std::string, std::string, std::string, std::string, OptionalText>(
        call, db::insert_relationship, "treeId", "fromId", "toId", "kind", "sourceId");
}

Result<std::string> update_relationship(const Invocation& call) {
    return store_call<std::string, std::string, std::string, std::string, std::string, OptionalText>(
        call, db::update_relationship_record, "treeId", "relationshipId", "fromId", "toId", "kind", "sourceId");
}

Result<std::string> remove_relationship(const Invocation& call) {
    return store_call<std::string, std::string>(call, db::delete_relationship_record, "treeId", "relationshipId");
}

Result<BlockingJob> list_sources(const Invocation& call) {
    return store_job<std::string>(call, db::list_tree_sources, "treeId");
}

Result<std::string> add_source(const Invocation& call) {
    return store_call<std::string, std::string, std::string, std::string, std::string>(
        call, db::insert_source, "treeId", "title", "url", "citation", "notes");
}

Result<BlockingJob> list_attachments(const Invocation& call) {
    return store_job<std::string, std::string>(call, db::list_person_attachments, "treeId", "personId");
}

Result<BlockingJob> list_portraits(const Invocation& call) {
    return store_job<std::string, Ids>(call, db::list_person_portraits, "treeId", "personIds");
}

Result<BlockingJob> add_attachment(const Invocation& call) {
    return store_job<std::string, std::string, std::string>(call, db::attach_person_media, "treeId", "personId",
                                                            "path");
}

}  // namespace brevanty::commands
