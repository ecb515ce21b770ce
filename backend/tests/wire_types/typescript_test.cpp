/*
 * Checks the TypeScript text made from a wire::Model. typescript_types writes a type for each
 * record and an entry for each command, and typescript_shapes writes each record's members with
 * their shapes. The sample records are described by json::Record specializations; their field
 * rules, the flat member and the words table decide how each member appears in both outputs.
 * sample_model registers two commands, one answering Sample and one taking Note as an argument, so
 * both records are reached in both directions.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../../tools/wire_types/typescript.h"

using namespace brevanty;

namespace {

// Note is used both inside Sample through flat and alone as a command argument.
struct Note {
    std::string text;
    std::optional<std::string> author;
};

struct Sample {
    std::string id;
    Note note;
    // A list of optional strings is written as (string | null)[] in the type and as an array of
    // nullable in the shapes.
    std::vector<std::optional<std::string>> marks;
    std::optional<std::string> warning;
    std::optional<int32_t> year;
    std::string kind;
};

// The words a kind may take, in the order they appear in the union and the words list.
constexpr std::array<std::string_view, 2> kinds{"plain", "odd"};
constexpr json::Words kind_words{"", kinds};

}  // namespace

template <>
struct json::Record<Note> {
    static constexpr std::string_view name = "Note";
    static constexpr auto fields = std::tuple{field("text", &Note::text), field("author", &Note::author)};
};

template <>
struct json::Record<Sample> {
    static constexpr std::string_view name = "Sample";
    // flat puts Note's members between id and marks in the shapes list, while the type joins Note
    // by intersection instead of repeating them.
    static constexpr auto fields = std::tuple_cat(std::tuple{field("id", &Sample::id)}, flat(&Sample::note),
                                                  std::tuple{
                                                      field("marks", &Sample::marks),
                                                      field("warning", &Sample::warning, FieldRule::OmitIfAbsent),
                                                      field("year", &Sample::year, FieldRule::Default),
                                                      field("kind", &Sample::kind, kind_words),
                                                  });
};

namespace {

namespace contract = commands::contract;

wire::Model sample_model() {
    wire::Model model;
    model.add_command(contract::command<Sample>("get_sample", contract::arg<std::string>("treeId")));
    model.add_command(contract::command<void>("put_note", contract::arg<Note>("note"),
                                              contract::arg<std::optional<std::string>>("reason")));
    return model;
}

}  // namespace

// An answer's record has every member its writer writes (one left out when it has no value); a
// record the page sends may leave out what its reader does not require. A value record's members
// stand in the type of their own, joined to the record that holds them.
TEST(wire_types, RecordFormsFollowTheirDirection) {
    const std::string types = wire::typescript_types(sample_model());
    // warning is optional only through OmitIfAbsent; year, though nullable, stays a required
    // member of the answer.
    EXPECT_NE(types.find("export type Sample = Note & {\n"
                         "  id: string;\n"
                         "  marks: (string | null)[];\n"
                         "  warning?: string;\n"
                         "  year: number | null;\n"
                         "  kind: \"plain\" | \"odd\";\n"
                         "};\n"),
              std::string::npos)
        << types;
    // Note is read from the page, so its optional author may be left out there as well as be null.
    EXPECT_NE(types.find("export type Note = {\n  text: string;\n  author?: string | null;\n};\n"), std::string::npos)
        << types;
    // A void command's answer is written as null; the optional reason argument may be absent or
    // null.
    EXPECT_NE(types.find("  put_note: {\n    args: { note: Note; reason?: string | null };\n    answer: null;\n  };\n"),
              std::string::npos)
        << types;
}

TEST(wire_types, ShapesListEveryWrittenMember) {
    const std::string shapes = wire::typescript_shapes(sample_model());
    // Shapes list the flat members in place and mark only the OmitIfAbsent member optional;
    // author, optional in the type, is not marked here.
    EXPECT_NE(shapes.find("  Sample: [\n"
                          "    { key: \"id\", shape: \"string\" },\n"
                          "    { key: \"text\", shape: \"string\" },\n"
                          "    { key: \"author\", shape: { nullable: \"string\" } },\n"
                          "    { key: \"marks\", shape: { array: { nullable: \"string\" } } },\n"
                          "    { key: \"warning\", shape: \"string\", optional: true },\n"
                          "    { key: \"year\", shape: { nullable: \"number\" } },\n"
                          "    { key: \"kind\", shape: { words: [\"plain\", \"odd\"] } },\n"
                          "  ],\n"),
              std::string::npos)
        << shapes;
    // A command answering a record names it; one with no answer uses the string null.
    EXPECT_NE(shapes.find("  get_sample: { record: \"Sample\" },\n  put_note: \"null\",\n"), std::string::npos)
        << shapes;
}
