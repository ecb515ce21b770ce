// Every reader of a JSON text the program keeps in a tree (change log subjects and undo payloads,
// facts, merge plans, birthplace states, cached model suggestions). Each text read back is also
// written again: what the writer makes of a record must read back as the same record.
#include <cstdlib>

#include "ai/records.h"
#include "db/change_log.h"
#include "db/payloads.h"
#include "fuzz_support.h"

using namespace brevanty;

namespace {

template <typename T, typename Read, typename Write>
void read_written_back(std::string_view text, Read read, Write write) {
    Result<T> first = read(text);
    if (!first) return;
    std::string written = write(*first);
    Result<T> again = read(written);
    if (!again || !(*again == *first)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::as_text(data, size);

    read_written_back<Fact>(text, read_stored_fact_json, write_stored_fact_json);
    read_written_back<MergeUndo>(text, read_merge_undo_json, write_merge_undo_json);
    read_written_back<BirthplaceResolutionSnapshot>(text, read_birthplace_state_json, write_birthplace_state_json);
    read_written_back<ai::IssueSuggestion>(text, ai::read_issue_suggestion_json, ai::write_issue_suggestion_json);
    (void)ai::read_model_suggestion_json(text);

    if (auto plan = read_optional_merge_plan_json(text); plan && *plan) {
        auto again = read_optional_merge_plan_json(write_merge_plan_json(**plan));
        if (!again || *again != *plan) std::abort();
    }

    std::vector<ChangeSubject> subjects = db::read_change_subjects_json(text);
    if (db::read_change_subjects_json(db::write_change_subjects_json(subjects)) != subjects) std::abort();
    return 0;
}
