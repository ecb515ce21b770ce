/*
 * Tests the JSON texts stored for merge undo, birthplace review state, merge plans, proposals and
 * facts. It checks the exact text each writer produces, round trips back through the readers, and
 * the exact messages the readers give when they refuse a text. stored_error reduces a read to
 * "accepted" or its message, so tables of refusals can compare plain strings. older_snapshot_json
 * builds a snapshot with only its first four members, to show that such texts still read. The
 * readers accept both the object form and an array form in member order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/json.h"
#include "db/payloads.h"

using namespace brevanty;
using ::testing::HasSubstr;

namespace {

// On success this returns the word "accepted", so an input that should have been refused shows up
// as a mismatch against the expected message instead of a crash.
template <typename T>
std::string stored_error(std::string_view text) {
    auto result = json::read_stored<T>(text);
    return result ? std::string("accepted") : result.error().message;
}

// The source id is optional so that round trips cover both a null and a set sourceId.
Fact birth(std::string id, std::string person_id, std::optional<std::string> source_id = std::nullopt) {
    return Fact{std::move(id), std::move(person_id), "birth", "1900", "Ystad", "", "gedcom", std::move(source_id)};
}

// With no facts, the JSON of person("p1", "Ann") is exactly ann_json, and that of person("p2",
// "Bo") is bo_json. The writer tests depend on this.
Person person(std::string id, std::string name, std::vector<Fact> facts = {}) {
    return Person{std::move(id), std::move(name), {}, "", "unknown", "", 1, std::nullopt, std::move(facts)};
}

// The same text serves as expected writer output and as reader input, so any change to how a
// person is written must be made here too.
constexpr std::string_view ann_json =
    R"({"id":"p1","name":"Ann","variants":[],"notes":"","livingStatus":"unknown","sex":"","version":1,"preferredBirthFactId":null,"facts":[]})";
constexpr std::string_view bo_json =
    R"({"id":"p2","name":"Bo","variants":[],"notes":"","livingStatus":"unknown","sex":"","version":1,"preferredBirthFactId":null,"facts":[]})";

// A snapshot as the merge wrote it before it kept classifications, place decisions and the home
// person.
std::string older_snapshot_json(std::string_view relationships = "[]", std::string_view attachments = "[]") {
    // The members come in the order survivor, duplicate, relationships, attachments, with no
    // birthplace, place or home person members. Passing "null" for relationships builds a text
    // that the reader must refuse with a type error.
    return "{\"survivor\":" + std::string(ann_json) + ",\"duplicate\":" + std::string(bo_json) +
           ",\"relationships\":" + std::string(relationships) + ",\"attachments\":" + std::string(attachments) + "}";
}

}  // namespace

TEST(payloads_json, MergeUndoText) {
    MergeUndo undo;
    undo.after_revision = 8;
    undo.snapshot.survivor = person("p1", "Ann");
    undo.snapshot.duplicate = person("p2", "Bo");
    // Without relationships and attachments both lists are written empty, never null.
    EXPECT_EQ(
        write_merge_undo_json(undo),
        "{\"kind\":\"merge_people\",\"after_revision\":8,\"snapshot\":{\"survivor\":" + std::string(ann_json) +
            ",\"duplicate\":" + std::string(bo_json) +
            R"(,"relationships":[],"attachments":[],"birthplace_resolutions":[],"place_resolutions":[],"home_person_id":null}})");

    // A relationship whose source is unset writes sourceId as null, as the expected text shows.
    undo.snapshot.relationships = {Relationship{"r1", "p1", "p2", "spouse", "user", std::nullopt}};
    undo.snapshot.attachments = {Attachment{"a1", "p2", "Bo.jpg", "media/a1", "image/jpeg", "t"}};
    undo.snapshot.birthplace_resolutions = {SnapshotBirthplaceResolution{"p1", "fp", "f1", "[]", "t"}};
    // The label argument holds six strings. The writer spreads them into the place resolution
    // object as label, locality, county, region, country and country_code beside the other
    // members, not as a nested object.
    undo.snapshot.place_resolutions = {SnapshotPlaceResolution{"f1",
                                                               "approved",
                                                               "g1",
                                                               {"Ystad", "Ystad", "", "Skåne", "Sweden", "SE"},
                                                               55.43,
                                                               13.8,
                                                               "gazetteer",
                                                               "high",
                                                               "",
                                                               "",
                                                               "t"}};
    // An empty id is written as "" rather than null, unlike the unset id in the first expectation,
    // so "no home person recorded" and "home person recorded as empty" stay distinct.
    undo.snapshot.home_person_id = "";
    EXPECT_EQ(
        write_merge_undo_json(undo),
        "{\"kind\":\"merge_people\",\"after_revision\":8,\"snapshot\":{\"survivor\":" + std::string(ann_json) +
            ",\"duplicate\":" + std::string(bo_json) +
            R"(,"relationships":[{"id":"r1","fromId":"p1","toId":"p2","kind":"spouse","provenance":"user","sourceId":null}])"
            R"(,"attachments":[{"id":"a1","personId":"p2","name":"Bo.jpg","relativePath":"media/a1","contentType":"image/jpeg","createdAt":"t"}])"
            R"(,"birthplace_resolutions":[{"person_id":"p1","fingerprint":"fp","preferred_fact_id":"f1","alternatives_json":"[]","reviewed_at":"t"}])"
            R"(,"place_resolutions":[{"fact_id":"f1","status":"approved","gazetteer_id":"g1","label":"Ystad","locality":"Ystad","county":"","region":"Skåne","country":"Sweden","country_code":"SE","latitude":55.43,"longitude":13.8,"source":"gazetteer","confidence":"high","rationale":"","context_key":"","created_at":"t"}])"
            R"(,"home_person_id":""}})");
}

TEST(payloads_json, BirthplaceStateTexts) {
    // The alternatives text is kept in a variable because it is later embedded, escaped, inside
    // the state text.
    std::string alternatives =
        write_birthplace_alternatives_json({{"f2", "same_historical_place"}, {"f3", "unresolved_conflict"}});
    EXPECT_EQ(
        alternatives,
        R"([{"factId":"f2","relation":"same_historical_place"},{"factId":"f3","relation":"unresolved_conflict"}])");
    // An empty list is written as "[]", never as null.
    EXPECT_EQ(write_birthplace_alternatives_json({}), "[]");

    // The first review of a person: nothing stored before.
    BirthplaceResolutionSnapshot before{std::string(birthplace_state_kind), "p1", std::nullopt, std::nullopt};
    EXPECT_EQ(write_birthplace_state_json(before),
              R"({"kind":"birthplace_resolution","person_id":"p1","preferred_birth_fact_id":null,"resolution":null})");
    // The alternatives list goes in as one string, its quotation marks escaped.
    BirthplaceResolutionSnapshot after{std::string(birthplace_state_kind), "p1", "f1",
                                       StoredBirthplaceResolution{"fp1", "f1", alternatives}};
    EXPECT_EQ(
        write_birthplace_state_json(after),
        R"({"kind":"birthplace_resolution","person_id":"p1","preferred_birth_fact_id":"f1","resolution":{"fingerprint":"fp1","preferred_fact_id":"f1","alternatives_json":"[{\"factId\":\"f2\",\"relation\":\"same_historical_place\"},{\"factId\":\"f3\",\"relation\":\"unresolved_conflict\"}]"}})");
    // Only the alternatives string changes in the output. The rest of the resolution is written as
    // before.
    after.resolution->alternatives_json = "[]";
    EXPECT_EQ(
        write_birthplace_state_json(after),
        R"({"kind":"birthplace_resolution","person_id":"p1","preferred_birth_fact_id":"f1","resolution":{"fingerprint":"fp1","preferred_fact_id":"f1","alternatives_json":"[]"}})");
}

TEST(payloads_json, PlanProposalAndFactTexts) {
    // Without a preferred birth fact or any decisions, the text still has every member: null for
    // the fact and an empty object for the decisions.
    EXPECT_EQ(write_merge_plan_json(MergePlanInput{"Ann", std::nullopt, {}}),
              R"({"primaryName":"Ann","preferredBirthFactId":null,"decisions":{}})");
    // The decisions are given as name then birth but written as birth then name, so the map is
    // written in key order.
    EXPECT_EQ(write_merge_plan_json(MergePlanInput{"Ann", "f1", {{"name", "left"}, {"birth", "both"}}}),
              R"({"primaryName":"Ann","preferredBirthFactId":"f1","decisions":{"birth":"both","name":"left"}})");

    // A proposal writes all eight members in a fixed order, with each unset one as null.
    ResolutionInput removal{"remove_fact", "f1", {}, {}, {}, {}, {}, {}};
    EXPECT_EQ(
        write_proposal_json(removal),
        R"({"operation":"remove_fact","factId":"f1","dateText":null,"place":null,"detail":null,"survivorId":null,"duplicateId":null,"mergePlan":null})");
    ResolutionInput merge{"merge_people", {}, {}, {}, {}, "p1", "p2", {}};
    EXPECT_EQ(
        write_proposal_json(merge),
        R"({"operation":"merge_people","factId":null,"dateText":null,"place":null,"detail":null,"survivorId":"p1","duplicateId":"p2","mergePlan":null})");

    // Non-ASCII text is written as it stands.
    EXPECT_EQ(
        write_stored_fact_json(Fact{"f1", "p1", "birth", "ca 1900", "Malmö \"S:t Petri\"", "", "user", "s1"}),
        R"({"id":"f1","personId":"p1","kind":"birth","dateText":"ca 1900","place":"Malmö \"S:t Petri\"","detail":"","provenance":"user","sourceId":"s1"})");
}

// The values are picked to stress round trips: a negative revision, non-ASCII names, a trailing
// no-break space, empty content type and creation time, a place resolution with every optional
// unset, and a negative latitude.
TEST(payloads_json, WrittenTextsReadBack) {
    MergeUndo undo;
    undo.after_revision = -1;
    undo.snapshot.survivor = person("p1", "Åsa", {birth("f1", "p1", "s1")});
    // The trailing U+00A0 must come back unchanged, which shows that the text is not trimmed on
    // the way in or out.
    undo.snapshot.duplicate = person("p2", "Bo\u00a0", {birth("f2", "p2")});
    undo.snapshot.relationships = {Relationship{"r1", "p1", "p2", "spouse", "user", "s1"}};
    undo.snapshot.attachments = {Attachment{"a1", "p1", "brev.pdf", "media/a1", "", ""}};
    // The alternatives are stored as an opaque string, so a text with escaped quotes that is not a
    // list of alternative objects still round trips as written.
    undo.snapshot.birthplace_resolutions = {SnapshotBirthplaceResolution{"p2", "fp", "f2", "[\"x\"]", "t"}};
    undo.snapshot.place_resolutions = {
        SnapshotPlaceResolution{"f1",
                                "skipped",
                                std::nullopt,
                                {"", "", "", "", "", ""},
                                std::nullopt,
                                std::nullopt,
                                "manual",
                                "medium",
                                "",
                                "",
                                "t"},
        SnapshotPlaceResolution{
            "f2", "approved", "g", {"L", "", "", "", "", ""}, -33.8688, 151.2093, "manual", "low", "why", "ctx", "t"}};
    // A home person that is set and is one of the two merged people must also survive the round
    // trip.
    undo.snapshot.home_person_id = "p2";
    EXPECT_EQ(read_merge_undo_json(write_merge_undo_json(undo)), undo);

    BirthplaceResolutionSnapshot state{"birthplace_resolution", "p1", "f1",
                                       StoredBirthplaceResolution{"fp", "f1", R"([{"factId":"f2","relation":"x"}])"}};
    EXPECT_EQ(read_birthplace_state_json(write_birthplace_state_json(state)), state);

    Fact fact = birth("f1", "p1", "s1");
    EXPECT_EQ(read_stored_fact_json(write_stored_fact_json(fact)), fact);

    // The decisions are given out of key order. Equality compares the contents, so the sorted
    // writing does not break the comparison.
    MergePlanInput plan{"Ann", "f1", {{"z", "right"}, {"a", "left"}}};
    // value() unwraps the read result, and the optional inside is compared with the plan.
    EXPECT_EQ(read_optional_merge_plan_json(write_merge_plan_json(plan)).value(), std::optional(plan));

    // The empty detail string must read back as "", not as an unset value, while the unset members
    // read back unset.
    ResolutionInput proposal{"update_fact", "f1", "1901", "Lund", "", {}, {}, {}};
    EXPECT_EQ(json::read_stored<ResolutionInput>(write_proposal_json(proposal)), proposal);
    ResolutionInput with_plan{"merge_people", {}, {}, {}, {}, "p1", "p2", plan};
    EXPECT_EQ(json::read_stored<ResolutionInput>(write_proposal_json(with_plan)), with_plan);

    std::vector<BirthplaceAlternativeInput> alternatives{{"f2", "alternative_within_preferred"}};
    EXPECT_EQ(
        json::read_stored<std::vector<BirthplaceAlternativeInput>>(write_birthplace_alternatives_json(alternatives)),
        alternatives);
}

// Texts stored before the snapshot gained birthplace, place and home person members must still
// read. The missing members take their defaults: empty lists and an unset home person.
TEST(payloads_json, OlderMergeSnapshotsStillRead) {
    std::string relationships =
        R"([{"id":"r1","fromId":"p1","toId":"p2","kind":"spouse","provenance":"user","sourceId":null}])";
    MergeUndo expected;
    expected.after_revision = 5;
    expected.snapshot.survivor = person("p1", "Ann");
    expected.snapshot.duplicate = person("p2", "Bo");
    expected.snapshot.relationships = {Relationship{"r1", "p1", "p2", "spouse", "user", std::nullopt}};

    auto object_form = read_merge_undo_json(R"({"kind":"merge_people","after_revision":5,"snapshot":)" +
                                            older_snapshot_json(relationships) + "}");
    EXPECT_EQ(object_form, expected);
    // The array form is [kind, revision, [survivor, duplicate, relationships, attachments]]. An
    // inner array of four elements is therefore still accepted.
    auto array_form = read_merge_undo_json("[\"merge_people\",5,[" + std::string(ann_json) + "," +
                                           std::string(bo_json) + "," + relationships + ",[]]]");
    EXPECT_EQ(array_form, expected);
    // Recorded without a home person is not the same as recorded as none.
    auto no_home = read_merge_undo_json(R"({"kind":"merge_people","after_revision":5,"snapshot":)" +
                                        older_snapshot_json(relationships).insert(1, "\"home_person_id\":null,") + "}");
    // An explicit null reads the same as a missing member: both leave the home person unset, which
    // differs from the empty string id written earlier.
    EXPECT_EQ(no_home, expected);
}

TEST(payloads_json, MergeUndoReader) {
    const std::string snapshot = older_snapshot_json();
    // The argument is pasted directly before "snapshot", so it must end with a comma.
    auto with = [&](std::string_view kind_and_revision) {
        return "{" + std::string(kind_and_revision) + "\"snapshot\":" + snapshot + "}";
    };
    // Each row pairs an input with its exact message. 5.0 and 5e0 are both refused as floats, and
    // the message writes both as `5.0`. 9223372036854775808 is one more than the largest i64. A
    // repeated kind is refused here, while a repeated decision key in a plan keeps its later
    // value.
    const std::string refusals[][2] = {
        {with(R"("kind":"merge_people",)"), "missing field `after_revision`"},
        {with(R"("kind":"merge_people","after_revision":5.0,)"), "invalid type: floating point `5.0`, expected i64"},
        {with(R"("kind":"merge_people","after_revision":5e0,)"), "invalid type: floating point `5.0`, expected i64"},
        {with(R"("kind":"merge_people","after_revision":"5",)"), "invalid type: string \"5\", expected i64"},
        {with(R"("kind":"merge_people","after_revision":null,)"), "invalid type: null, expected i64"},
        {with(R"("kind":"merge_people","after_revision":9223372036854775808,)"),
         "invalid value: integer `9223372036854775808`, expected i64"},
        {with(R"("kind":"merge_people","kind":"merge_people","after_revision":1,)"), "duplicate field `kind`"},
        {R"({"kind":"merge_people","after_revision":1})", "missing field `snapshot`"},
        {R"({"kind":"merge_people","after_revision":1,"snapshot":null})",
         "invalid type: null, expected struct MergeSnapshot"},
        {R"(["merge_people",1])", "invalid length 2, expected struct MergeUndo with 3 elements"},
        {R"("merge_people")", "invalid type: string \"merge_people\", expected struct MergeUndo"},
        {R"({"kind":"merge_people","after_revision":1,"snapshot":{"survivor":)" + std::string(ann_json) + "}}",
         "missing field `duplicate`"},
        {R"({"kind":"merge_people","after_revision":1,"snapshot":[1,2,3]})",
         "invalid type: integer `1`, expected struct Person"},
        // The snapshot has grown members since the first merges were stored.
        {R"({"kind":"merge_people","after_revision":1,"snapshot":[)" + std::string(ann_json) + "," +
             std::string(bo_json) + ",[]]}",
         "invalid length 3, expected struct MergeSnapshot with 4 elements"},
        {R"({"kind":"merge_people","after_revision":1,"snapshot":)" + older_snapshot_json("null") + "}",
         "invalid type: null, expected a sequence"},
    };
    // Streaming c[0] prints the offending input when a row fails.
    for (const auto& c : refusals) EXPECT_EQ(stored_error<MergeUndo>(c[0]), c[1]) << c[0];
    // Only white space may follow the value; the wording of the fault is the JSON reader's.
    EXPECT_THAT(stored_error<MergeUndo>(with(R"("kind":"merge_people","after_revision":1,)") + " x"),
                HasSubstr("expected end of input"));

    // Values are taken as they stand: a negative revision and another kind word read.
    auto other =
        read_merge_undo_json(with(R"( "after_revision" : -1 , "kind" : "split_people" , "extra":{"a":[1]}, )"));
    ASSERT_TRUE(other) << other.error().message;
    EXPECT_EQ(other->kind, "split_people");
    EXPECT_EQ(other->after_revision, -1);
}

TEST(payloads_json, BirthplaceStateReader) {
    // As with merge undo, a short array, a missing required member, a repeated member or a wrongly
    // typed resolution is each refused with a message naming the struct or field.
    const std::string refusals[][2] = {
        {R"(["birthplace_resolution","p1",null])",
         "invalid length 3, expected struct BirthplaceResolutionSnapshot with 4 elements"},
        {R"({"kind":"birthplace_resolution"})", "missing field `person_id`"},
        {R"({"kind":"birthplace_resolution","person_id":"p1","kind":"birthplace_resolution"})",
         "duplicate field `kind`"},
        {R"({"kind":"birthplace_resolution","person_id":"p1","resolution":{"fingerprint":"f","preferred_fact_id":"f1"}})",
         "missing field `alternatives_json`"},
        // The alternatives are a string holding the list, never the list itself.
        {R"({"kind":"birthplace_resolution","person_id":"p1","resolution":{"fingerprint":"f","preferred_fact_id":"f1","alternatives_json":[]}})",
         "invalid type: sequence, expected a string"},
        {R"({"kind":"birthplace_resolution","person_id":"p1","resolution":["f","f1"]})",
         "invalid length 2, expected struct StoredBirthplaceResolution with 3 elements"},
        {R"({"kind":"birthplace_resolution","person_id":"p1","resolution":"f"})",
         "invalid type: string \"f\", expected struct StoredBirthplaceResolution"},
        {"null", "invalid type: null, expected struct BirthplaceResolutionSnapshot"},
    };
    for (const auto& c : refusals) EXPECT_EQ(stored_error<BirthplaceResolutionSnapshot>(c[0]), c[1]) << c[0];

    // When preferred_birth_fact_id and resolution are both missing, both read as unset. The array
    // form still needs all four elements, written as nulls.
    BirthplaceResolutionSnapshot without_row{"birthplace_resolution", "p1", std::nullopt, std::nullopt};
    EXPECT_EQ(read_birthplace_state_json(R"(["birthplace_resolution","p1",null,null])"), without_row);
    // Leading and trailing white space is accepted, and person_id may come before kind.
    EXPECT_EQ(read_birthplace_state_json(" {\"person_id\":\"p1\",\"kind\":\"birthplace_resolution\"}\n"), without_row);
    BirthplaceResolutionSnapshot with_row{"birthplace_resolution", "p1", "f1",
                                          StoredBirthplaceResolution{"fp", "f1", "[]"}};
    // In the array form the resolution is itself an array of fingerprint, preferred fact id and
    // alternatives string.
    EXPECT_EQ(read_birthplace_state_json(R"(["birthplace_resolution","p1","f1",["fp","f1","[]"]])"), with_row);
}

TEST(payloads_json, PlanAndProposalReaders) {
    // A null operation is refused even though the other members may be null, so operation is the
    // one required member. A nested merge plan is checked with the plan's own rules.
    const std::string refusals[][2] = {
        {R"({"factId":"f1"})", "missing field `operation`"},
        {R"({"operation":null})", "invalid type: null, expected a string"},
        {R"({"operation":"merge_people","mergePlan":{"preferredBirthFactId":null,"decisions":{}}})",
         "missing field `primaryName`"},
        {R"({"operation":"merge_people","mergePlan":{"primaryName":"Ann","decisions":{"a":5}}})",
         "invalid type: integer `5`, expected a string"},
        {R"({"operation":"merge_people","mergePlan":{"primaryName":"Ann","decisions":["left"]}})",
         "invalid type: sequence, expected a map"},
        {R"({"operation":"merge_people","mergePlan":{"primaryName":"Ann"}})", "missing field `decisions`"},
        {R"({"operation":"merge_people","mergePlan":["Ann",null]})",
         "invalid length 2, expected struct MergePlanInput with 3 elements"},
        {R"({"operation":"merge_people","mergePlan":true})",
         "invalid type: boolean `true`, expected struct MergePlanInput"},
        {R"(["remove_fact","f1",null,null,null,null,null])",
         "invalid length 7, expected struct ResolutionInput with 8 elements"},
        {R"(5)", "invalid type: integer `5`, expected struct ResolutionInput"},
    };
    for (const auto& c : refusals) EXPECT_EQ(stored_error<ResolutionInput>(c[0]), c[1]) << c[0];

    // A missing mergePlan, an explicit null one, and the array form with eight nulls all give the
    // same removal.
    ResolutionInput removal{"remove_fact", "f1", {}, {}, {}, {}, {}, {}};
    EXPECT_EQ(json::read_stored<ResolutionInput>(R"({"operation":"remove_fact","factId":"f1"})"), removal);
    EXPECT_EQ(json::read_stored<ResolutionInput>(R"({"operation":"remove_fact","factId":"f1","mergePlan":null})"),
              removal);
    EXPECT_EQ(json::read_stored<ResolutionInput>(R"(["remove_fact","f1",null,null,null,null,null,null])"), removal);

    // A decision named twice keeps its later value, even in a stored text.
    MergePlanInput plan{"Ann", std::nullopt, {{"name", "right"}}};
    EXPECT_EQ(
        read_optional_merge_plan_json(R"({"primaryName":"Ann","decisions":{"name":"left","name":"right"}})").value(),
        std::optional(plan));
    // The array form of a plan is [primaryName, preferredBirthFactId, decisions], and its
    // decisions are still an object.
    EXPECT_EQ(read_optional_merge_plan_json(R"(["Ann",null,{"name":"right"}])").value(), std::optional(plan));
}

TEST(payloads_json, OptionalMergePlanReader) {
    // Only the literal null, with any surrounding JSON white space, reads as no plan.
    EXPECT_EQ(read_optional_merge_plan_json("null").value(), std::optional<MergePlanInput>());
    EXPECT_EQ(read_optional_merge_plan_json(" \t\r\nnull ").value(), std::optional<MergePlanInput>());
    // This has the same shape as stored_error but works on the optional plan reader, whose success
    // holds an optional.
    auto error_of = [](std::string_view text) {
        auto plan = read_optional_merge_plan_json(text);
        return plan ? std::string("accepted") : plan.error().message;
    };
    // A word that begins like null but is not exactly null is the JSON reader's fault.
    for (std::string_view word : {"nul", "nil", "nulll", "nullx"})
        EXPECT_THAT(error_of(word), HasSubstr("invalid literal")) << word;
    EXPECT_EQ(error_of("\"Ann\""), "invalid type: string \"Ann\", expected struct MergePlanInput");
    // An empty object is not taken as no plan. It is a plan that lacks primaryName.
    EXPECT_EQ(error_of("{}"), "missing field `primaryName`");
}

TEST(payloads_json, InputsOfTheBirthplaceReview) {
    // The relation text is not checked against known relations when it is read, so
    // "not_a_relation" is accepted.
    BirthplaceResolutionInput input{"f1", {{"f2", "not_a_relation"}}};
    // This input is read from a parsed value in json::Mode::Argument. The unknown member "x" is
    // skipped, and each alternative may be given as an array [factId, relation].
    EXPECT_EQ(json::read_value<BirthplaceResolutionInput>(
                  *json::parse(R"({"preferredFactId":"f1","alternatives":[["f2","not_a_relation"]],"x":1})"),
                  json::Mode::Argument),
              input);
    const std::string refusals[][2] = {
        {R"({"preferredFactId":"f1"})", "missing field `alternatives`"},
        {R"({"preferredFactId":"f1","alternatives":[{"factId":"f2"}]})", "missing field `relation`"},
        {R"({"preferredFactId":"f1","alternatives":[3]})",
         "invalid type: integer `3`, expected struct BirthplaceAlternativeInput"},
        {R"(["f1"])", "invalid length 1, expected struct BirthplaceResolutionInput with 2 elements"},
        {R"("f1")", "invalid type: string \"f1\", expected struct BirthplaceResolutionInput"},
    };
    // The same input type read as stored text refuses these shapes with the same field-by-field
    // messages.
    for (const auto& c : refusals) EXPECT_EQ(stored_error<BirthplaceResolutionInput>(c[0]), c[1]) << c[0];
}
