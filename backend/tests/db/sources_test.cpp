/*
 * Tests insert_source and list_tree_sources. The title check runs before the tree id is examined,
 * only the title is trimmed, each insert logs a "manual" change naming the source, and listing
 * orders by title in byte order.
 */
#include <gtest/gtest.h>

#include "db/sources.h"
#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;

namespace {

using sources = test_support::TreeFixture;

}  // namespace

// A whitespace-only title is refused even with a malformed tree id, so the title check comes
// first; a real title with an unknown tree reaches the tree lookup.
TEST_F(sources, BlankTitleIsRefusedBeforeTheTree) {
    expect_refused([&] { return insert_source(data(), "not-a-uuid", " \t", "", "", ""); }, "Enter a source title");
    EXPECT_EQ(error_of(insert_source(data(), unknown_tree_id(), "Register", "", "", "")), "Tree not found");
}

TEST_F(sources, TitleIsTrimmedAndTheOtherTextsKeptAsSent) {
    auto source =
        expect_logged([&] { return insert_source(data(), tree_id(), "  Parish register ", " not a url ", "", " n "); },
                      "Added source", "manual",
                      std::vector<ChangeSubject>{{"source", std::nullopt, "Parish register", std::nullopt}});
    EXPECT_EQ(source.value(), (Source{source.value().id, "Parish register", " not a url ", "", " n "}));
    EXPECT_EQ(json::to_json(source.value()),
              R"({"id":")" + source.value().id +
                  R"(","title":"Parish register","url":" not a url ","citation":"","notes":" n "})");
    EXPECT_EQ(list_tree_sources(data(), tree_id()).value(), std::vector<Source>{source.value()});
}

// Byte order puts digits before upper case and upper case before lower case. The two identical
// "Census" titles stay as separate rows with distinct ids.
TEST_F(sources, ListedByTitleInByteOrder) {
    EXPECT_TRUE(list_tree_sources(data(), tree_id()).value().empty());
    for (const char* title : {"census", "Census", "1881 census", "Census"})
        ASSERT_TRUE(insert_source(data(), tree_id(), title, "", "", ""));
    std::vector<std::string> titles;
    std::vector<std::string> ids;
    auto listed = list_tree_sources(data(), tree_id()).value();
    for (const auto& source : listed) {
        titles.push_back(source.title);
        ids.push_back(source.id);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"1881 census", "Census", "Census", "census"}));
    EXPECT_NE(ids[1], ids[2]);
}
