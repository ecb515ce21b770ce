// get_or_create_issue_suggestion through the dispatcher: the cache, the checks of the model's
// answer and the proposal rules.
#include "ai/issue_advice.h"
#include "ai_fixture.h"

using namespace brevanty;
using namespace brevanty::ai;
using namespace brevanty::ai::testing;

namespace {

class SuggestionCommands : public AiCommands {
protected:
    // Asks for a suggestion on the chronology issue with the given model and returns the parsed
    // reply.
    json::Value suggest(std::string_view model = "llama3") {
        return value_of("get_or_create_issue_suggestion", issue_args(kChronologyKey, model));
    }
    // Counts cached suggestion rows in the tree; the checks use it to see whether an answer was
    // stored, added or replaced.
    int64_t cache_rows() { return open_tree().query_value<int64_t>("SELECT count(*) FROM issue_suggestions").value(); }
    // The proposal answered for this model answer (JSON null when none).
    std::string proposal_for(const std::string& content) {
        open_tree().execute("DELETE FROM issue_suggestions").value();
        fake.set_chat_content(content);
        auto suggestion = suggest();
        const json::Value* proposal = suggestion.find("proposal");
        return proposal ? write_sorted_json(*proposal) : "<none>";
    }
};

}  // namespace

TEST_F(SuggestionCommands, ASecondRequestComesFromTheCacheWithoutAskingTheModel) {
    // A remove_fact answer carries no fact id of its own; the proposal takes fact-death from the
    // issue, and every member the operation does not use is null.
    fake.set_chat_content(
        R"({"explanation":"Death precedes birth.","limitations":"Dates may be misread.","operation":"remove_fact"})");
    auto fresh = run("get_or_create_issue_suggestion", issue_args());
    ASSERT_TRUE(fresh.ok) << fresh.text;
    EXPECT_EQ(fresh.text,
              R"({"explanation":"Death precedes birth.","limitations":"Dates may be misread.","proposal":{"operation":)"
              R"("remove_fact","factId":"fact-death","dateText":null,"place":null,"detail":null,"survivorId":null,)"
              R"("duplicateId":null,"mergePlan":null},"cached":false})");
    EXPECT_EQ(fake.requests().size(), 1u);

    auto again = run("get_or_create_issue_suggestion", issue_args());
    ASSERT_TRUE(again.ok) << again.text;
    // The cached reply is the fresh text with its final false} replaced by true}, and the fake
    // still saw only one request.
    EXPECT_EQ(again.text, fresh.text.substr(0, fresh.text.size() - std::string("false}").size()) + "true}");
    EXPECT_EQ(fake.requests().size(), 1u);
    auto stored = open_tree().query_value<std::string>("SELECT suggestion_json FROM issue_suggestions").value();
    // The row keeps the reply exactly as first sent, cached false included, so the true flag is
    // set when the row is read back.
    EXPECT_EQ(stored, fresh.text);
}

// Writing a suggestion row must leave the tree's revision value unchanged.
TEST_F(SuggestionCommands, StoringDoesNotChangeTheRevision) {
    auto revision = [&] {
        return open_tree().query_value<std::string>("SELECT value FROM meta WHERE key='revision'").value();
    };
    std::string before = revision();
    fake.set_chat_content(R"({"explanation":"e","limitations":""})");
    suggest();
    EXPECT_EQ(revision(), before);
}

TEST_F(SuggestionCommands, AChangedFingerprintAsksAgainAndReplacesTheRow) {
    fake.set_chat_content(R"({"explanation":"first","limitations":""})");
    suggest();
    // Changing the target fact's date changes what the cached row was made from, so the next
    // request misses, asks the model again and replaces the row instead of adding one.
    ASSERT_TRUE(open_tree().execute("UPDATE facts SET date_text='1839' WHERE id='fact-death'"));
    fake.set_chat_content(R"({"explanation":"second","limitations":""})");
    auto fresh = suggest();
    EXPECT_FALSE(fresh.find("cached")->boolean);
    EXPECT_EQ(fresh.find("explanation")->string, "second");
    EXPECT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(cache_rows(), 1);
    EXPECT_TRUE(suggest().find("cached")->boolean);
    EXPECT_EQ(fake.requests().size(), 2u);
}

TEST_F(SuggestionCommands, AnotherModelGetsARowOfItsOwn) {
    // Rows are kept per model: mistral misses and adds a second row, while llama3 still hits, so
    // only two requests reach the fake.
    fake.set_chat_content(R"({"explanation":"e","limitations":""})");
    suggest("llama3");
    EXPECT_FALSE(suggest("mistral").find("cached")->boolean);
    EXPECT_EQ(cache_rows(), 2);
    EXPECT_TRUE(suggest("llama3").find("cached")->boolean);
    EXPECT_EQ(fake.requests().size(), 2u);
}

TEST_F(SuggestionCommands, ADamagedRowIsAMissAndIsOverwritten) {
    fake.set_chat_content(R"({"explanation":"e","limitations":""})");
    suggest();
    // The stored JSON loses its limitations member; such a row is treated as a miss rather than an
    // error, and the fresh answer overwrites it so the third call hits.
    ASSERT_TRUE(open_tree().execute("UPDATE issue_suggestions SET suggestion_json='{\"explanation\":\"e\"}'"));
    EXPECT_FALSE(suggest().find("cached")->boolean);
    EXPECT_EQ(fake.requests().size(), 2u);
    EXPECT_TRUE(suggest().find("cached")->boolean);
}

TEST_F(SuggestionCommands, AnInvalidAnswerGivesItsMessageAndStoresNothing) {
    struct Case {
        std::string content;
        std::string message;  // empty: accepted
    };
    // The limits show in the cases: an explanation of up to 2000 bytes and limitations of up to
    // 1000 pass, while 2001 or 1001 bytes, or an empty explanation, fail validation; a null
    // dateText, a missing limitations, trailing text or plain prose fail earlier as unreadable
    // structured output.
    for (const auto& c : std::vector<Case>{
             {answer_json({{"explanation", bytes(2000)}, {"limitations", bytes(1000)}}), ""},
             {answer_json({{"explanation", bytes(2001)}, {"limitations", ""}}), "Model suggestion was invalid"},
             {answer_json({{"explanation", ""}, {"limitations", ""}}), "Model suggestion was invalid"},
             {answer_json({{"explanation", "e"}, {"limitations", bytes(1001)}}), "Model suggestion was invalid"},
             {R"({"explanation":"e","limitations":"","dateText":null})", "Model returned invalid structured output"},
             {R"({"explanation":"e"})", "Model returned invalid structured output"},
             {R"({"explanation":"e","limitations":""} and more)", "Model returned invalid structured output"},
             {"I think the death date is wrong.", "Model returned invalid structured output"},
         }) {
        // Each case starts from an empty cache so the row count reflects that case alone.
        open_tree().execute("DELETE FROM issue_suggestions").value();
        fake.set_chat_content(c.content);
        auto answer = run("get_or_create_issue_suggestion", issue_args());
        if (c.message.empty()) {
            EXPECT_TRUE(answer.ok) << c.content.substr(0, 80) << ": " << answer.text;
            EXPECT_EQ(cache_rows(), 1);
        } else {
            EXPECT_EQ(answer.text, c.message) << c.content.substr(0, 80);
            EXPECT_EQ(cache_rows(), 0) << c.content.substr(0, 80);
        }
    }
    // A null content and an HTTP error from the chat endpoint each give their own message, and
    // neither leaves a row behind.
    fake.set_chat({200, R"({"message":{"content":null}})"});
    EXPECT_EQ(message_of("get_or_create_issue_suggestion", issue_args()), "Model returned no suggestion");
    fake.set_chat({404, R"({"error":"model not found"})"});
    EXPECT_EQ(message_of("get_or_create_issue_suggestion", issue_args()),
              "HTTP status client error (404 Not Found) for url (" + fake.url() + "/api/chat)");
    EXPECT_EQ(cache_rows(), 0);
}

TEST_F(SuggestionCommands, TheModelIsToldTheTargetFactAndThatNoMergeIsEligible) {
    fake.set_chat_content(R"({"explanation":"e","limitations":""})");
    suggest();
    // The first recorded request body shows what the model was sent: the system message's length,
    // the user prompt's fixed start, the issue text and evidence, the closing target-fact line and
    // the structured output schema.
    auto body = json::parse(fake.requests().at(0).body).value();
    const auto& messages = body.find("messages")->array;
    EXPECT_EQ(messages[0].find("content")->string.size(), 261u);
    const std::string& prompt = messages[1].find("content")->string;
    EXPECT_TRUE(prompt.starts_with("Assess this genealogy review item")) << prompt;
    EXPECT_NE(prompt.find(". Issue: Ann Lee: death before birth. Evidence: Birth: 1851"), std::string::npos) << prompt;
    EXPECT_TRUE(
        prompt.ends_with(". Target fact ID: fact-death. Current value \xE2\x80\x94 kind: death, date: 1840, place: "
                         "Dublin, detail: fever. No duplicate merge is eligible."))
        << prompt;
    // The Issue: label must begin at byte 1030 of the prompt, which pins the length of everything
    // before it.
    EXPECT_EQ(prompt.find("Issue: "), 1037u - std::string("Issue: ").size());
    // The schema lists four operations and requires explanation, limitations and operation; with
    // additionalProperties false and string-typed fields it matches the refusals above, where a
    // null dateText failed.
    EXPECT_EQ(
        write_sorted_json(*body.find("format")),
        R"({"additionalProperties":false,"properties":{"dateText":{"type":"string"},"detail":{"type":"string"},)"
        R"("explanation":{"type":"string"},"limitations":{"type":"string"},"operation":{"enum":["remove_fact",)"
        R"("update_fact","merge_people","no_safe_change"],"type":"string"},"place":{"type":"string"},)"
        R"("survivorId":{"type":"string"}},"required":["explanation","limitations","operation"],"type":"object"})");
}

TEST_F(SuggestionCommands, AnEditProposalKeepsTheModelsTextsWithinTheirLimits) {
    // Builds an update_fact answer whose three texts are the arguments.
    auto update = [](std::string date, std::string place, std::string detail) {
        return answer_json({{"explanation", "e"},
                            {"limitations", ""},
                            {"operation", "update_fact"},
                            {"dateText", date},
                            {"place", place},
                            {"detail", detail}});
    };
    // The expected proposal, in sorted key order as proposal_for writes it, with fact-death as the
    // target.
    auto proposal = [](const std::string& date, const std::string& place, const std::string& detail) {
        return R"({"dateText":")" + date + R"(","detail":")" + detail +
               R"(","duplicateId":null,"factId":"fact-death","mergePlan":null,"operation":"update_fact","place":")" +
               place + R"(","survivorId":null})";
    };
    // Texts one byte under each limit are kept: dateText below 300, place below 500 and detail
    // below 2000 bytes; reaching any limit leaves the answer valid but gives no proposal.
    EXPECT_EQ(proposal_for(update(bytes(299), bytes(499), bytes(1999))), proposal(bytes(299), bytes(499), bytes(1999)));
    EXPECT_EQ(proposal_for(update(bytes(300), "", "")), "null");
    EXPECT_EQ(proposal_for(update("", bytes(500), "")), "null");
    EXPECT_EQ(proposal_for(update("", "", bytes(2000))), "null");
    // Members the model leaves out become empty strings in the proposal.
    EXPECT_EQ(proposal_for(R"({"explanation":"e","limitations":"","operation":"update_fact","dateText":"1880"})"),
              proposal("1880", "", ""));
}

TEST_F(SuggestionCommands, OnlyTheThreeOperationsTheReviewAllowsGiveAProposal) {
    // merge_people gives no proposal here because the fixture issue has no candidate pair, as the
    // prompt's no-merge sentence shows; the other values are not allowed operations, and matching
    // is case-sensitive.
    for (std::string_view operation : {"no_safe_change", "", "Remove_fact", "delete_person", "merge_people"}) {
        std::string content =
            answer_json({{"explanation", "e"}, {"limitations", ""}, {"operation", std::string(operation)}});
        EXPECT_EQ(proposal_for(content), "null") << operation;
    }
}

TEST(SuggestionProposal, RemovalAndEditNeedTheTargetFact) {
    // Without a target fact in the limits a removal has nothing to remove; with f1 it becomes a
    // remove_fact input naming f1 and nothing else.
    ModelSuggestion remove{"e", "", "remove_fact", "", "", "", ""};
    EXPECT_EQ(derive_proposal(remove, ProposalLimits{}), std::nullopt);
    EXPECT_EQ(derive_proposal(remove, ProposalLimits{"f1", "p1", "p2"}),
              (ResolutionInput{"remove_fact", "f1", {}, {}, {}, {}, {}, {}}));
    ModelSuggestion edit{"e", "", "update_fact", "1850", "", "", "p9"};
    // An edit with texts still needs the target fact; a merge pair in the limits does not stand in
    // for it.
    EXPECT_EQ(derive_proposal(edit, ProposalLimits{std::nullopt, "p1", "p2"}), std::nullopt);
}

TEST(SuggestionProposal, AMergeKeepsTheCandidatePairAndSwapsOnlyForTheDuplicate) {
    // The limits carry the candidate pair keep and dup and no target fact.
    ProposalLimits pair{std::nullopt, "keep", "dup"};
    auto merge = [&](std::string survivor) {
        return derive_proposal(ModelSuggestion{"e", "", "merge_people", "", "", "", std::move(survivor)}, pair);
    };
    const ResolutionInput as_given{"merge_people", {}, {}, {}, {}, "keep", "dup", {}};
    const ResolutionInput swapped{"merge_people", {}, {}, {}, {}, "dup", "keep", {}};
    // Only a survivor equal to dup exactly swaps the pair so dup survives; keep, empty, an unknown
    // id and dup with a trailing space all leave the pair as given.
    EXPECT_EQ(merge("dup"), swapped);
    EXPECT_EQ(merge("keep"), as_given);
    EXPECT_EQ(merge(""), as_given);
    EXPECT_EQ(merge("someone-else"), as_given);
    EXPECT_EQ(merge("dup "), as_given);
    // A target fact without a pair gives no merge proposal.
    EXPECT_EQ(
        derive_proposal(ModelSuggestion{"e", "", "merge_people", "", "", "", "dup"}, ProposalLimits{"f1", {}, {}}),
        std::nullopt);
}
