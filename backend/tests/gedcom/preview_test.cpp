// The preview: counts, the warnings in their order, the declared character set, and the files of
// the shared test data.

#include <filesystem>

#include <gtest/gtest.h>

#include "support.h"

using namespace brevanty;
using namespace brevanty::gedcom_test;

namespace {

using Warnings = std::vector<std::string>;

// Everything the reader keeps of a person, in one text.
std::string describe(const GedcomPerson& person) {
    // Flattens every field the reader keeps into one string, so two parses of differently encoded
    // files can be compared with a single EXPECT_EQ whose failure message shows exactly which
    // field differs.
    std::string text = std::string(person.xref) + "|" + std::string(person.name) + "|" + std::string(person.sex);
    // Each item is wrapped in brackets, so an empty item still shows as "[]" and two neighbouring
    // items cannot run together into one.
    const auto add = [&](std::string_view label, auto&& items) {
        text += "\n" + std::string(label) + ":";
        for (std::string_view item : items) text += "[" + std::string(item) + "]";
    };
    add("variants", person.variants);
    add("notes", person.notes);
    add("adopted", person.adoptive_families);
    // An event without a source prints "-", which keeps it apart from an event whose source is
    // present but empty.
    for (const GedcomEvent& event : person.events)
        text += "\nevent:" + std::string(event.kind) + "|" + std::string(event.date) + "|" + std::string(event.place) +
                "|" + std::string(event.detail) + "|" + std::string(event.source.value_or("-"));
    for (const GedcomMedia& media : person.media)
        text += "\nmedia:" + std::string(media.file) + "|" + std::string(media.title);
    return text;
}

// Keeps the order of parsed.people, so comparing two of these lists checks both the order of the
// people and their contents.
std::vector<std::string> describe_people(const ParsedGedcom& parsed) {
    std::vector<std::string> people;
    for (const GedcomPerson& person : parsed.people) people.push_back(describe(person));
    return people;
}

// These are the warnings the plain UTF-8 sample gives. The re-encoded copies of the same file
// expect the same list, with only a decoding warning put in front of it.
const Warnings sample_warnings{
    "1 repository record(s) have no linked source and remain in the original GEDCOM only.",
    "1 unsupported EVENT:AGE tag(s) retained in the original file",
    "15 unsupported FAM:CHAN tag(s) retained in the original file",
    "1 unsupported INDI:EDUC tag(s) retained in the original file",
    "2 unsupported INDI:_DEG tag(s) retained in the original file",
};

// Builds a new list with first at the front, followed by rest in its order. For example,
// with_first(w, {a, b}) gives {w, a, b}.
Warnings with_first(std::string_view first, const Warnings& rest) {
    Warnings warnings{std::string(first)};
    warnings.insert(warnings.end(), rest.begin(), rest.end());
    return warnings;
}

}  // namespace

TEST(GedcomPreviewFiles, CountsOfTheSharedFiles) {
    struct Case {
        const char* file;
        // The counts the preview is expected to report for each file: people, relationships and
        // sources.
        std::uint64_t people, relationships, sources;
        // The value of the file's CHAR line as reported, for example "ASCII" for the lifelines
        // file.
        const char* encoding;
    };
    const Case cases[] = {
        {"gramps-sample.ged", 42, 67, 4, "UTF-8"},
        {"gramps-data-export.ged", 60, 105, 4, "UTF-8"},
        {"lifelines-ti.ged", 10, 10, 2, "ASCII"},
    };
    for (const Case& c : cases) {
        const Result<GedcomPreview> preview = preview_gedcom_file(test_data(std::string("gedcom/") + c.file));
        // ASSERT ends the whole test at the first unreadable file. Streaming the error message
        // shows why that file was refused.
        ASSERT_TRUE(preview) << c.file << ": " << preview.error().message;
        EXPECT_EQ(preview->people_count, c.people) << c.file;
        EXPECT_EQ(preview->relationship_count, c.relationships) << c.file;
        EXPECT_EQ(preview->source_count, c.sources) << c.file;
        EXPECT_EQ(preview->encoding, c.encoding) << c.file;
    }
}

TEST(GedcomPreviewFiles, WarningsOfTheSharedFiles) {
    // The lifelines file declares ASCII, so its declared-set warning comes first, ahead of the tag
    // tally.
    EXPECT_EQ(preview_gedcom_file(test_data("gedcom/gramps-sample.ged"))->warnings, sample_warnings);
    EXPECT_EQ(preview_gedcom_file(test_data("gedcom/lifelines-ti.ged"))->warnings,
              (Warnings{"Declared encoding ASCII; non-UTF-8 characters need review.",
                        "2 unsupported EVEN tag(s) retained in the original file"}));
    // Only the last warning of the export is pinned down. Media warnings come at the end of the
    // list, as EveryWarningInItsOrder shows.
    const Warnings export_warnings = preview_gedcom_file(test_data("gedcom/gramps-data-export.ged"))->warnings;
    // Guards the call to back(), which is undefined on an empty vector.
    ASSERT_FALSE(export_warnings.empty());
    EXPECT_EQ(export_warnings.back(),
              "6 media reference(s) could not be resolved locally and will remain in the original GEDCOM.");
}

TEST(GedcomPreviewFiles, EveryEncodingGivesTheSamePeople) {
    // The plain UTF-8 sample is the reference that every re-encoded copy must match.
    const Result<ParsedGedcom> reference = parse_gedcom_file(test_data("gedcom/gramps-sample.ged"));
    ASSERT_TRUE(reference);
    const std::vector<std::string> people = describe_people(*reference);
    ASSERT_EQ(people.size(), 42u);
    // A place with letters outside ASCII. The copies can only match the reference if each one
    // decodes these letters to the same UTF-8 text.
    EXPECT_NE(people[0].find("Löderup, Malmöhus Län, Sweden"), std::string::npos) << people[0];

    struct Case {
        const char* file;
        Warnings warnings;
    };
    // The BOM and CRLF copies add no warning. The Latin-1 and UTF-16 copies each put their own
    // decoding warning ahead of the sample's list.
    const Case cases[] = {
        {"gramps-sample.utf8-bom.ged", sample_warnings},
        {"gramps-sample.crlf.ged", sample_warnings},
        {"gramps-sample.latin1.ged", with_first(latin1_warning, sample_warnings)},
        {"gramps-sample.utf16le-bom.ged", with_first(utf16le_warning, sample_warnings)},
        {"gramps-sample.utf16be-bom.ged", with_first(utf16be_warning, sample_warnings)},
    };
    for (const Case& c : cases) {
        const Result<ParsedGedcom> variant = parse_gedcom_file(test_data(std::string("gedcom/") + c.file));
        ASSERT_TRUE(variant) << c.file << ": " << variant.error().message;
        // Equal description lists mean the same people in the same order, with the same names,
        // notes, events and media.
        EXPECT_EQ(describe_people(*variant), people) << c.file;
        EXPECT_EQ(variant->warnings, c.warnings) << c.file;
        EXPECT_EQ(variant->source_titles, reference->source_titles) << c.file;
    }
}

TEST(GedcomPreviewFiles, RefusedSharedFiles) {
    // Both files open without error but are refused by content. The first lacks HEAD or TRLR; the
    // second has no INDI record.
    EXPECT_EQ(preview_gedcom_file(test_data("gedcom/parse-gedcom-me.ged")).error().message,
              "Not a complete GEDCOM: HEAD or TRLR is missing");
    EXPECT_EQ(preview_gedcom_file(test_data("gedcom/parse-gedcom-smallest.ged")).error().message,
              "GEDCOM contains no people");
}

// Files as other programs and older systems write them: each file's decoding warning comes first,
// then the warning about its declared set, then those about the lines skipped or mended.
TEST(GedcomPreviewFiles, WildFilesWarnAboutHowTheyWereRead) {
    // Builds the declared-set warning text for a CHAR value, for example "Declared encoding ANSI;
    // non-UTF-8 characters need review.".
    const auto declared = [](std::string_view set) {
        return "Declared encoding " + std::string(set) + "; non-UTF-8 characters need review.";
    };
    struct Case {
        const char* file;
        std::uint64_t people, relationships;
        const char* encoding;
        Warnings warnings;
    };
    // The cr-only and lf-cr files differ from ordinary files only in their line ends, so they warn
    // of nothing but their ASCII declaration. The UTF-16 files without a BOM are still decoded;
    // they declare UNICODE, so they give no declared-set warning.
    const Case cases[] = {
        {"cr-only.ged", 2, 1, "ASCII", {declared("ASCII")}},
        {"lf-cr.ged", 2, 1, "ASCII", {declared("ASCII")}},
        {"utf16le-no-bom.ged", 2, 1, "UNICODE", {std::string(utf16le_warning)}},
        {"utf16be-no-bom.ged", 2, 1, "UNICODE", {std::string(utf16be_warning)}},
        {"ansel.ged", 3, 0, "ANSEL", {std::string(ansel_warning), declared("ANSEL")}},
        {"cp1252-ansi.ged", 1, 0, "ANSI", {std::string(windows1252_warning), declared("ANSI")}},
        {"cp437-ibmpc.ged", 1, 0, "IBMPC", {std::string(cp437_warning), declared("IBMPC")}},
        // The page of the source under a name is the source's, as under the person's own.
        {"cp1252-declared.ged", 2, 0, "cp1252", {std::string(windows1252_warning), declared("cp1252")}},
        {"glued-surname.ged", 3, 0, "UTF-8", {}},
        {"blank-lines.ged", 2, 1, "UTF-8", {"7 blank line(s) were skipped."}},
        {"indented.ged", 2, 1, "UTF-8", {}},
        {"stray-lines.ged",
         2,
         1,
         "UTF-8",
         {"2 line(s) without a level number were read as text continuing the line before."}},
    };
    for (const Case& c : cases) {
        const std::string path = test_data(std::string("gedcom-wild/") + c.file);
        const Result<GedcomPreview> preview = preview_gedcom_file(path);
        // ASSERT before the dereferences below, since a failed preview holds no counts.
        ASSERT_TRUE(preview) << c.file << ": " << preview.error().message;
        EXPECT_EQ(preview->people_count, c.people) << c.file;
        EXPECT_EQ(preview->relationship_count, c.relationships) << c.file;
        EXPECT_EQ(preview->encoding, c.encoding) << c.file;
        // The whole list is compared, so both which warnings appear and their order are checked.
        EXPECT_EQ(preview->warnings, c.warnings) << c.file;
        // The import's reading, which skips the summary, warns the same: these files leave
        // nothing behind that the summary would name.
        EXPECT_EQ(parse_gedcom_file(path, GedcomSummary::Skipped)->warnings, c.warnings) << c.file;
    }
}

TEST(GedcomPreviewFiles, MediaBesideTheExportAndInsideAnArchive) {
    // A temporary directory, so that files can be placed beside the export for the preview to
    // find.
    TempDir dir;
    const std::string exported = read_file(test_data("gedcom/gramps-data-export.ged"));
    // The shared export is copied into the temporary directory, so its media references are looked
    // up relative to the copy.
    const std::string path = dir.write("export.ged", exported);
    // Two of the export's media references get files under media/. The expected warnings then read
    // 2 to be copied and 4 unresolved, which adds up to the 6 unresolved references of the shared
    // file read alone.
    dir.write("media/O0.jpg", "zero");
    dir.write("media/O3.jpg", "three");
    const Warnings warnings = preview_gedcom_file(path)->warnings;
    // Needed before indexing size() - 2, which would wrap around on a list with fewer than two
    // entries.
    ASSERT_GE(warnings.size(), 2u);
    EXPECT_EQ(warnings[warnings.size() - 2], "2 locally available media file(s) will be copied into this tree.");
    EXPECT_EQ(warnings.back(),
              "4 media reference(s) could not be resolved locally and will remain in the original GEDCOM.");

    // Only a path inside the temporary directory; nothing is written to it here.
    const std::string archive = dir.file("export.zip");
    // The GEDCOM sits under export/ in the archive. One media file sits at the archive's root and
    // one beside the GEDCOM, yet only one of these is counted as locally available below.
    write_zip(archive, {{"export/data.ged", exported}, {"media/O1.jpg", "one"}, {"export/media/O2.jpg", "two"}});
    // The same entry point reads a zip archive and finds the GEDCOM inside it.
    const Result<GedcomPreview> zipped = preview_gedcom_file(archive);
    ASSERT_TRUE(zipped) << zipped.error().message;
    // 60 people, the same count as the unzipped export gives in CountsOfTheSharedFiles.
    EXPECT_EQ(zipped->people_count, 60u);
    ASSERT_GE(zipped->warnings.size(), 2u);
    EXPECT_EQ(zipped->warnings[zipped->warnings.size() - 2],
              "1 locally available media file(s) will be copied into this tree.");
}

TEST(GedcomPreview, EveryWarningInItsOrder) {
    TempDir dir;
    // Only a.jpg exists. So FILE a.jpg gives the 1 file to copy, while missing.jpg and the object
    // @O1@, which has no record, give the 2 unresolved references.
    dir.write("a.jpg", "A");
    // Each line of this file sets off one warning. The blank line after "more" gives 1 skipped
    // line; "more" continues NOTE n; "stray" under _LOC has nothing to continue; "0 INDI" has no
    // identifier; @N9@ and @R9@ are missing. Repositories @R2@ and @R3@ are unlinked, while @R1@
    // is linked from @S2@. The empty WIFE and the two CHIL @I7@ lines are the 3 missing
    // references. @I3@ and the INDI without an identifier have no name.
    const std::string path = dir.write("tree.ged",
                                       "0 HEAD\n1 CHAR MACINTOSH\n"
                                       "0 @I1@ INDI\n1 NAME Ren\xE9 /Dubois/\n1 NOTE @N9@\n1 _UID 1\n1 BIRT\n2 AGE 3\n"
                                       "1 OBJE\n2 FILE a.jpg\n1 OBJE\n2 FILE missing.jpg\n1 OBJE @O1@\n"
                                       "0 @I2@ INDI\n1 _UID 2\n1 NOTE n\nmore\n\n"
                                       "0 @I3@ INDI\n0 INDI\n"
                                       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE\n1 CHIL @I7@\n1 CHIL @I7@\n1 CHIL @I2@\n"
                                       "0 @S1@ SOUR\n1 REPO @R9@\n"
                                       "0 @S2@ SOUR\n1 REPO @R1@\n"
                                       "0 @R1@ REPO\n0 @R2@ REPO\n0 @R3@ REPO\n"
                                       "0 @X1@ _LOC\nstray\n"
                                       "0 TRLR\n");
    const Result<GedcomPreview> preview = preview_gedcom_file(path);
    ASSERT_TRUE(preview) << preview.error().message;
    // The tag tallies come out in byte order of their keys: EVENT:AGE, then INDI:_UID, then _LOC.
    // The shared sample's list is ordered the same way.
    const Warnings expected{
        std::string(latin1_warning),  // a declared set that is not read falls back to Latin-1
        "Declared encoding MACINTOSH; non-UTF-8 characters need review.",
        "1 blank line(s) were skipped.",
        "1 line(s) without a level number were read as text continuing the line before.",
        "1 line(s) without a level number have no text to continue and remain in the original GEDCOM only.",
        "1 person record(s) have no identifier, so no family can link to them.",
        "1 shared note reference(s) could not be resolved; their identifiers were retained in person notes.",
        "Source @S1@ refers to repository @R9@, which is missing from this GEDCOM.",
        "2 repository record(s) have no linked source and remain in the original GEDCOM only.",
        "3 relationship reference(s) point to people not present in this GEDCOM",
        "1 unsupported EVENT:AGE tag(s) retained in the original file",
        "2 unsupported INDI:_UID tag(s) retained in the original file",
        "1 unsupported _LOC tag(s) retained in the original file",
        "Some people have no name and will appear as Unknown person.",
        "1 locally available media file(s) will be copied into this tree.",
        "2 media reference(s) could not be resolved locally and will remain in the original GEDCOM.",
    };
    EXPECT_EQ(preview->warnings, expected);
    // Four people: @I1@, @I2@, @I3@ and the INDI without an identifier.
    EXPECT_EQ(preview->people_count, 4u);
    // The family has a husband line and a wife line, so it gives 1 for the couple. Each of its 3
    // CHIL lines links to both spouse lines, which gives 6 more, even though the WIFE line is
    // empty: 1 + 6 = 7.
    EXPECT_EQ(preview->relationship_count, 7u);
    EXPECT_EQ(preview->source_count, 2u);
    // The declared name is reported unchanged, even though the text was read as Latin-1.
    EXPECT_EQ(preview->encoding, "MACINTOSH");
}

// Name records as a genealogy program exports them: pieces that repeat the name (a given name
// written with a no-break space as in the NAME line), a source with its citation, a note. Only
// what no field holds is named: the nicknames, the prefixes and the name types.
TEST(GedcomPreview, NameRecordsWarnOnlyOfWhatTheTreeCannotHold) {
    TempDir dir;
    // The pieces that repeat the name are the GIVN, the SPFX "de la", the SURN and NSFX lines, and
    // the married name's SURN Lind. They are not tallied. The citations' PAGE, QUAY and DATA
    // lines, and the note's CONC lines, belong to the source and the note, so they are not tallied
    // either.
    const std::string path = dir.write(
        "tree.ged",
        gedcom("0 @I1@ INDI\n1 NAME \u0639\u0628\u062F\u00A0\u0627\u0644\u0644\u0647 /\u062D\u0633\u0646/\n"
               "2 GIVN \u0639\u0628\u062F\u00A0\u0627\u0644\u0644\u0647\n2 SURN \u062D\u0633\u0646\n"
               "2 NICK Abdo\n2 SOUR @S1@\n3 PAGE folio 12\n3 QUAY 3\n3 DATA\n4 DATE 1 JAN 1900\n"
               "4 TEXT Entered as\n5 CONC  Abdallah\n5 CONT by the priest\n3 NOTE Citation note\n4 CONC  goes on\n"
               "0 @I2@ INDI\n1 NAME Maria /de la Cruz/ Jr.\n2 TYPE birth\n2 NPFX Dr.\n2 GIVN Maria\n"
               "2 SPFX de la\n2 SURN Cruz\n2 NSFX Jr.\n2 NOTE Named for her aunt\n3 CONC  Maria\n"
               "1 NAME Maria /Lind/\n2 TYPE married\n2 SURN Lind\n2 SOUR @S1@\n3 PAGE 4\n"
               "0 @S1@ SOUR\n1 TITL Parish register\n"));
    const Result<GedcomPreview> preview = preview_gedcom_file(path);
    ASSERT_TRUE(preview) << preview.error().message;
    // Both TYPE lines, one under each NAME, fall into a single tally with the count 2.
    EXPECT_EQ(preview->warnings, (Warnings{
                                     "1 unsupported NAME:NICK tag(s) retained in the original file",
                                     "1 unsupported NAME:NPFX tag(s) retained in the original file",
                                     "2 unsupported NAME:TYPE tag(s) retained in the original file",
                                 }));
    EXPECT_EQ(preview->people_count, 2u);
    // The one SOUR record @S1@, cited twice, counts once.
    EXPECT_EQ(preview->source_count, 1u);
}

TEST(GedcomPreview, RelationshipCount) {
    struct Case {
        std::string families;
        std::uint64_t count;
    };
    // The cases fit this rule: 1 for the couple when both a HUSB and a WIFE line are present, plus
    // one for each CHIL line per spouse line present. Duplicate CHIL lines are counted, and so are
    // empty spouse lines. For example, case 4 has a WIFE and 2 children, giving 2. Case 5 gives 1
    // from the empty HUSB with a child, plus 1 for the couple @I1@ with @I1@.
    const Case cases[] = {
        {"0 @F1@ FAM\n1 HUSB @X1@\n1 WIFE @X2@\n1 CHIL @X3@\n1 CHIL @X4@\n1 CHIL @X4@\n", 7},
        {"0 @F1@ FAM\n1 HUSB @X1@\n1 WIFE @X2@\n", 1},
        {"0 @F1@ FAM\n1 CHIL @X3@\n1 CHIL @X4@\n", 0},
        {"0 @F1@ FAM\n1 WIFE @X2@\n1 CHIL @X3@\n1 CHIL @X4@\n", 2},
        {"0 @F1@ FAM\n1 HUSB\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n", 2},
        {"0 FAM\n1 HUSB @X1@\n1 WIFE @X2@\n", 1},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case, so no file is left over from an earlier case.
        TempDir dir;
        const Result<GedcomPreview> preview =
            preview_gedcom_file(dir.write("tree.ged", gedcom("0 @I1@ INDI\n1 NAME A\n" + c.families)));
        ASSERT_TRUE(preview) << preview.error().message;
        EXPECT_EQ(preview->relationship_count, c.count) << c.families;
    }
}

TEST(GedcomPreview, CountsOfTheSummary) {
    const Result<ParsedGedcom> parsed =
        parse_text(gedcom("0 @I1@ INDI\n1 NAME A\n0 @F1@ FAM\n1 HUSB\n1 WIFE @I1@\n1 CHIL @I9@\n"
                          "0 @S1@ SOUR\n1 REPO @R1@\n0 @S2@ SOUR\n1 REPO @R1@\n0 @R1@ REPO\n0 @R2@ REPO\n"));
    ASSERT_TRUE(parsed);
    // The empty HUSB line and CHIL @I9@ are the 2 missing members. WIFE @I1@ names a person who
    // exists.
    EXPECT_EQ(count_missing_family_members(*parsed), 2u);
    // @R1@ is linked from two sources but counts as linked once; only @R2@ has no source.
    EXPECT_EQ(count_unlinked_repositories(*parsed), 1u);
}

TEST(GedcomPreview, FailureIsOnlyTheMessage) {
    TempDir dir;
    // A file with no people is refused before its ANSEL declaration is turned into a warning. The
    // failure carries only the message.
    EXPECT_EQ(preview_gedcom_file(dir.write("tree.ged", "0 HEAD\n1 CHAR ANSEL\n0 TRLR\n")).error().message,
              "GEDCOM contains no people");
    // The message for a missing file is the system's error text, passed on unchanged.
    EXPECT_EQ(preview_gedcom_file(dir.file("absent.ged")).error().message, "No such file or directory");
}

TEST(GedcomPreview, JsonForm) {
    GedcomPreview preview;
    preview.people_count = 3;
    preview.relationship_count = 7;
    preview.source_count = 0;
    preview.warnings = {"Say \"hi\"", "Line\nbreak"};
    preview.encoding = "";
    // Keys are camelCase, the quote and the line feed in the warnings are escaped, and an empty
    // encoding is still written as "".
    EXPECT_EQ(write_gedcom_preview_json(preview),
              "{\"peopleCount\":3,\"relationshipCount\":7,\"sourceCount\":0,"
              "\"warnings\":[\"Say \\\"hi\\\"\",\"Line\\nbreak\"],\"encoding\":\"\"}");
    // Reading the JSON back must give a preview equal to the one written, field by field.
    EXPECT_EQ(json::read_stored<GedcomPreview>(write_gedcom_preview_json(preview)), preview);
}
