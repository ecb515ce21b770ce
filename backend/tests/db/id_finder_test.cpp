#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/rows.h"

using brevanty::db::detail::IdFinder;

namespace {

// Where the id is in the list, by looking at every one.
std::optional<std::size_t> position_in(const std::vector<std::string_view>& ids, std::string_view id) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return i;
    return std::nullopt;
}

}  // namespace

// The finder remembers the last id it found and searches forward from it first: whatever order
// the questions come in, each answer is the id's position in the list given, or none.
TEST(id_finder, AnswersEveryQuestionAsALookAtEveryIdWould) {
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) texts.push_back("id" + std::to_string(100 + 2 * i));  // id100, id102, ... id178
    const std::vector<std::string_view> sorted(texts.begin(), texts.end());
    const std::vector<std::string_view> shuffled = {sorted[7], sorted[0], sorted[39], sorted[3], sorted[21]};
    const std::vector<std::string_view> none;

    struct Case {
        const char* what;
        const std::vector<std::string_view>* ids;
        std::vector<std::string_view> questions;
    };
    const std::vector<Case> cases = {
        {"in order, every id", &sorted, {sorted.begin(), sorted.end()}},
        {"in order with gaps of every width",
         &sorted,
         {"id100", "id102", "id106", "id114", "id130", "id162", "id164", "id178"}},
        {"ids that are missing between, before and after",
         &sorted,
         {"id101", "id100", "id103", "id1", "id179", "id99", "zz", "", "id177"}},
        {"backwards and repeated", &sorted, {"id178", "id178", "id150", "id150", "id120", "id100", "id178", "id100"}},
        {"a list not in id order", &shuffled, {"id114", "id100", "id178", "id106", "id142", "id102", "id178", "id114"}},
        {"no ids", &none, {"id100", ""}},
    };
    for (const Case& c : cases) {
        IdFinder finder(*c.ids);
        for (std::string_view question : c.questions)
            EXPECT_EQ(finder.find(question), position_in(*c.ids, question)) << c.what << ": " << question;
    }
}
