/*
 * Tests the record readers and writers of ai/records.h directly on JSON text. It covers place
 * requests, model place candidates, model suggestions, issue suggestions and the status replies.
 * The request, candidate and suggestion readers accept an object read by key or an array read in
 * field order. They skip unknown keys, refuse nulls and repeated known keys, and use a default
 * where a field may be left out. The writers emit compact JSON in declaration order, which the
 * stored issue suggestion text round-trips through.
 */
#include <gtest/gtest.h>

#include "ai/records.h"

using namespace brevanty;
using namespace brevanty::ai;

namespace {

// A parse failure passes through; otherwise the parsed value goes to read_place_ai_request_value.
Result<PlaceAiRequest> read_request(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return fail(value.error());
    return read_place_ai_request_value(*value);
}

// A parse failure passes through; otherwise the parsed value goes to parse_model_place_candidate.
Result<ModelPlaceCandidate> read_candidate(std::string_view text) {
    auto value = json::parse(text);
    if (!value) return fail(value.error());
    return parse_model_place_candidate(*value);
}

// Every text field of a request but no year, so each case appends its own eventYear.
constexpr std::string_view kRequest =
    R"("rawPlace":"Cork","eventType":"birth","geographicContext":"Ireland","familyContext":"","model":"llama3")";

}  // namespace

// An absent or null year gives nullopt. Both int32 ends read. Whole numbers written as 1850.0 or
// 18.5e2 are refused, as are strings. 2147483648, one past the maximum, is refused, and so is
// 3000000000.
TEST(PlaceAiRequestReader, ReadsTheYearOnlyAsA32BitInteger) {
    struct Case {
        std::string year;
        bool reads;
        std::optional<int32_t> expected;
    };
    for (const auto& c : std::vector<Case>{{"", true, std::nullopt},
                                           {R"(,"eventYear":null)", true, std::nullopt},
                                           {R"(,"eventYear":-44)", true, -44},
                                           {R"(,"eventYear":2147483647)", true, 2147483647},
                                           {R"(,"eventYear":-2147483648)", true, INT32_MIN},
                                           {R"(,"eventYear":1850.0)", false, std::nullopt},
                                           {R"(,"eventYear":18.5e2)", false, std::nullopt},
                                           {R"(,"eventYear":"1850")", false, std::nullopt},
                                           {R"(,"eventYear":3000000000)", false, std::nullopt},
                                           {R"(,"eventYear":2147483648)", false, std::nullopt}}) {
        auto request = read_request("{" + std::string(kRequest) + c.year + "}");
        EXPECT_EQ(request.has_value(), c.reads) << c.year;
        if (request) {
            EXPECT_EQ(request->event_year, c.expected) << c.year;
        }
    }
}

// Unknown keys with nested values are skipped, and a missing field is named in backticks. Empty
// texts are accepted, since blankness is not checked here. The array form needs exactly six
// elements in field order, with null allowed for the year. A bare string fails with a message
// naming struct PlaceAiRequest.
TEST(PlaceAiRequestReader, NeedsEveryTextSkipsOtherKeysAndReadsTheArrayForm) {
    auto request = read_request(R"({"extra":[1,{"a":null}],)" + std::string(kRequest) + "}");
    ASSERT_TRUE(request) << request.error().message;
    EXPECT_EQ(request->raw_place, "Cork");
    EXPECT_EQ(request->model, "llama3");

    auto missing = read_request(R"({"rawPlace":"Cork","eventType":"birth","geographicContext":"","familyContext":""})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "missing field `model`");
    auto blank_model =
        read_request(R"({"rawPlace":"","eventType":"","geographicContext":"","familyContext":"","model":""})");
    EXPECT_TRUE(blank_model);

    auto array = read_request(R"(["Cork","birth",1850,"Ireland","","llama3"])");
    ASSERT_TRUE(array);
    EXPECT_EQ(*array, (PlaceAiRequest{"Cork", "birth", 1850, "Ireland", "", "llama3"}));
    EXPECT_TRUE(read_request(R"(["Cork","birth",null,"Ireland","","llama3"])"));
    for (std::string_view wrong :
         {R"(["Cork","birth",1850,"Ireland",""])", R"(["Cork","birth",1850,"Ireland","","m",1])"})
        EXPECT_FALSE(read_request(wrong)) << wrong;
    auto scalar = read_request("\"Cork\"");
    ASSERT_FALSE(scalar);
    EXPECT_NE(scalar.error().message.find("struct PlaceAiRequest"), std::string::npos) << scalar.error().message;
}

// Left-out locality, county, region and country become empty, coordinates become nullopt and
// alternatives become empty. The rationale is required, and 45 reads as 45.0. A null alternatives
// or locality, a string latitude, ten array elements or a bare string are refused, all with the
// same single message. Eleven elements read.
TEST(ModelPlaceCandidateReader, FillsLeftOutPartsAndRefusesWrongTypes) {
    auto minimal = read_candidate(
        R"({"normalizedDisplayLabel":"Cork","confidence":"high","rationale":"r","requiresHumanConfirmation":true,"x":1})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(*minimal,
              (ModelPlaceCandidate{"Cork", "", "", "", "", std::nullopt, std::nullopt, "high", "r", {}, true}));

    auto whole_degree = read_candidate(
        R"({"normalizedDisplayLabel":"Cork","latitude":45,"longitude":-8.5,"confidence":"high","rationale":"r","requiresHumanConfirmation":false})");
    ASSERT_TRUE(whole_degree);
    EXPECT_EQ(whole_degree->latitude, 45.0);
    EXPECT_EQ(whole_degree->longitude, -8.5);

    for (
        std::string_view wrong : {
            R"({"normalizedDisplayLabel":"Cork","latitude":"45","confidence":"high","rationale":"r","requiresHumanConfirmation":true})",
            R"({"normalizedDisplayLabel":"Cork","alternatives":null,"confidence":"high","rationale":"r","requiresHumanConfirmation":true})",
            R"({"normalizedDisplayLabel":"Cork","locality":null,"confidence":"high","rationale":"r","requiresHumanConfirmation":true})",
            R"({"normalizedDisplayLabel":"Cork","confidence":"high","requiresHumanConfirmation":true})",
            R"(["Cork","","","","",1,2,"high","r",[]])",
            R"("Cork")",
        }) {
        auto candidate = read_candidate(wrong);
        ASSERT_FALSE(candidate) << wrong;
        EXPECT_EQ(candidate.error().message, "Model returned invalid place candidate");
    }
    EXPECT_TRUE(read_candidate(R"(["Cork","","","","",1,2,"high","r",[],true])"));
}

// Only explanation and limitations are required; the five later texts default to empty. Trailing
// whitespace is allowed but trailing text is not. The array form takes two to seven elements, and
// a null text or a repeated known key is refused.
TEST(ModelSuggestionReader, LeftOutTextsAreEmptyButNullAndRepeatsAreRefused) {
    auto minimal = read_model_suggestion_json(R"({"explanation":"e","limitations":"l"})"
                                              " \n\t\r");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(*minimal, (ModelSuggestion{"e", "l", "", "", "", "", ""}));
    auto short_array = read_model_suggestion_json(R"(["e","l","update_fact"])");
    ASSERT_TRUE(short_array);
    EXPECT_EQ(short_array->operation, "update_fact");
    EXPECT_EQ(short_array->date_text, "");

    for (std::string_view wrong : {
             R"({"explanation":"e","limitations":"l","dateText":null})",
             R"({"explanation":"e","limitations":"l","operation":"a","operation":"b"})",
             R"({"explanation":"e"})",
             R"({"explanation":"e","limitations":"l"} x)",
             R"(["e"])",
             R"(["e","l","","","","","",""])",
             "prose",
         })
        EXPECT_FALSE(read_model_suggestion_json(wrong)) << wrong;
    // A repeated key the record does not have is skipped both times.
    EXPECT_TRUE(read_model_suggestion_json(R"({"explanation":"e","limitations":"l","x":1,"x":2})"));
}

TEST(IssueSuggestionRecord, StoredTextNeedsCachedAndAProposalWithAnOperation) {
    // With no "proposal" key the proposal is nullopt.
    auto without_proposal = read_issue_suggestion_json(R"({"explanation":"e","limitations":"","cached":false})");
    ASSERT_TRUE(without_proposal);
    EXPECT_EQ(without_proposal->proposal, std::nullopt);
    // This text has no "cached" key and is refused.
    EXPECT_FALSE(read_issue_suggestion_json(R"({"explanation":"e","limitations":"","proposal":null})"));
    // A proposal without an operation is refused.
    EXPECT_FALSE(
        read_issue_suggestion_json(R"({"explanation":"e","limitations":"","proposal":{"factId":"f"},"cached":false})"));
    EXPECT_FALSE(
        read_issue_suggestion_json(R"({"explanation":"e","explanation":"e","limitations":"","cached":false})"));

    // Unset proposal fields are written as null and read back equal, so the record round-trips
    // through its stored text.
    IssueSuggestion merge{"e", "l", ResolutionInput{"merge_people", {}, {}, {}, {}, "p1", "p2", {}}, false};
    std::string text = write_issue_suggestion_json(merge);
    EXPECT_EQ(
        text,
        R"({"explanation":"e","limitations":"l","proposal":{"operation":"merge_people","factId":null,"dateText":null,)"
        R"("place":null,"detail":null,"survivorId":"p1","duplicateId":"p2","mergePlan":null},"cached":false})");
    auto back = read_issue_suggestion_json(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, merge);
    // No proposal is written as "proposal":null.
    EXPECT_EQ(write_issue_suggestion_json(IssueSuggestion{"e", "", std::nullopt, false}),
              R"({"explanation":"e","limitations":"","proposal":null,"cached":false})");
}

TEST(ReplyRecords, AreWrittenCompactlyInDeclarationOrder) {
    // Keys follow declaration order, not sorted order ("available" before "models"). Quotes,
    // backslash and newline are escaped; non-ASCII bytes stay raw.
    EXPECT_EQ(write_ollama_status_json(OllamaStatus{false, {}, "m"}),
              R"({"available":false,"models":[],"message":"m"})");
    EXPECT_EQ(write_place_ai_status_json(PlaceAiStatus{true, false, "m"}),
              R"({"available":true,"consented":false,"message":"m"})");
    EXPECT_EQ(write_issue_explanation_json(IssueExplanation{"say \"x\"\\\n\xC3\xA9", "", true}),
              "{\"explanation\":\"say \\\"x\\\"\\\\\\n\xC3\xA9\",\"limitations\":\"\",\"usedAi\":true}");
}
