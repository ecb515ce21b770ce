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

// Opens the tree, runs one read on that connection and closes it, whatever the read's outcome;
// a tree that does not open answers the open step's message and is not read.
template <typename Read>
auto read_on_tree(Read read) {
    // The returned lambda has the same shape as the other services given to store_job, the data
    // folder then the tree id. A read that needs only a connection fits the job this way, and its
    // result type is the read's own, so its Result passes through unchanged.
    return [read](const std::filesystem::path& store,
                  const std::string& tree_id) -> decltype(read(std::declval<db::Connection&>())) {
        auto conn = BV_TRY(db::open_tree_db(store, tree_id));
        // The read gets the connection by reference and must not keep it, since the connection
        // ends when this lambda returns.
        return read(conn);
    };
}

}  // namespace

// The text argument is optional, so a call without it is not refused and the writer receives none.
// The writer produces the answer's JSON itself; wrapping it in JsonText hands that text on as it
// is instead of writing it again.
Result<BlockingJob> list_people(const Invocation& call) {
    return store_job(call, contract::list_people,
                     [](const std::filesystem::path& store, const std::string& tree_id,
                        const std::optional<std::string>& text) -> Result<JsonText> {
                         return JsonText{BV_TRY(db::write_people_list_answer(store, tree_id, text))};
                     });
}

// Like the people list, the core answer is written by the database layer and passed on as
// JsonText.
Result<BlockingJob> load_tree_core(const Invocation& call) {
    return store_job(call, contract::load_tree_core,
                     [](const std::filesystem::path& store, const std::string& tree_id) -> Result<JsonText> {
                         return JsonText{BV_TRY(db::write_tree_core_answer(store, tree_id))};
                     });
}

// The service gets the data folder followed by the contract's decoded arguments, in their order.
Result<BlockingJob> get_person(const Invocation& call) {
    return store_job(call, contract::get_person, db::read_person_in_tree);
}

// Saving runs as a job, while the deletion commands below return their answer text directly from
// the handler.
Result<BlockingJob> save_person(const Invocation& call) {
    return store_job(call, contract::save_person, db::save_person_record);
}

// The preview's counts come back as the JSON of the service's result, written by store_call.
Result<std::string> preview_people_deletion(const Invocation& call) {
    return store_call(call, contract::preview_people_deletion, db::preview_people_deletion_counts);
}

Result<std::string> delete_people(const Invocation& call) {
    return store_call(call, contract::delete_people, db::delete_people_records);
}

// The tree is opened inside the job, so a tree that fails to open becomes the job's failure.
Result<BlockingJob> get_home_person(const Invocation& call) {
    return store_job(call, contract::get_home_person,
                     read_on_tree([](db::Connection& conn) { return db::read_home_person(conn); }));
}

Result<std::string> set_home_person(const Invocation& call) {
    return store_call(call, contract::set_home_person, db::store_home_person);
}

Result<std::string> clear_home_person(const Invocation& call) {
    return store_call(call, contract::clear_home_person, db::clear_home_person_record);
}

// Same adaptation as the home person: open the tree, list its relationships on that connection.
Result<BlockingJob> list_relationships(const Invocation& call) {
    return store_job(call, contract::list_relationships,
                     read_on_tree([](db::Connection& conn) { return db::list_tree_relationships(conn); }));
}

Result<std::string> add_relationship(const Invocation& call) {
    return store_call(call, contract::add_relationship, db::insert_relationship);
}

Result<std::string> update_relationship(const Invocation& call) {
    return store_call(call, contract::update_relationship, db::update_relationship_record);
}

Result<std::string> remove_relationship(const Invocation& call) {
    return store_call(call, contract::remove_relationship, db::delete_relationship_record);
}

Result<BlockingJob> list_sources(const Invocation& call) {
    return store_job(call, contract::list_sources, db::list_tree_sources);
}

Result<std::string> add_source(const Invocation& call) {
    return store_call(call, contract::add_source, db::insert_source);
}

// Listing, portraits and adding media all run as jobs. Each receives the data folder and the
// contract's arguments like the other store jobs.
Result<BlockingJob> list_attachments(const Invocation& call) {
    return store_job(call, contract::list_attachments, db::list_person_attachments);
}

Result<BlockingJob> list_portraits(const Invocation& call) {
    return store_job(call, contract::list_portraits, db::list_person_portraits);
}

Result<BlockingJob> add_attachment(const Invocation& call) {
    return store_job(call, contract::add_attachment, db::attach_person_media);
}

}  // namespace brevanty::commands
