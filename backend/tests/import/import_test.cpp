/*
 * Tests that importing a GEDCOM file, directly or from a zip, produces a tree whose people, facts,
 * sources, relationships, media, kept original and change history match the parsed file, with the
 * expected progress messages. Failed imports must leave no tree behind. The helpers reduce a
 * stored tree and a parsed file to the same sorted shape, so the two can be compared without
 * depending on random ids or storage order. They also derive the relationship count and the
 * facts-phase total from the parse. Tests that loop remove each imported tree before the next
 * case, because later checks expect exactly one tree in the store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "core/ids.h"
#include "core/text.h"
#include "support.h"

namespace brevanty::import_test {
namespace {

using ::testing::ElementsAre;

// A person as comparable text: name, variants, notes, sex and facts with their source's
// citation, all in a fixed order.
using FactShape = std::tuple<std::string, std::string, std::string, std::string, std::string>;
using PersonShape = std::tuple<std::string, std::vector<std::string>, std::string, std::string, std::vector<FactShape>>;

// Maps each source id to its citation, so a fact's source compares by citation text instead of by
// random id; a fact without a source becomes "-".
std::vector<PersonShape> stored_shapes(const archive_test::TreeContent& tree) {
    std::map<std::string, std::string> citations;
    for (const Source& source : tree.sources) citations[source.id] = source.citation;
    std::vector<PersonShape> shapes;
    for (const Person& person : tree.people) {
        std::vector<FactShape> facts;
        for (const Fact& fact : person.facts) {
            // Checked while walking: every imported fact must be marked as coming from the GEDCOM.
            EXPECT_EQ(fact.provenance, "gedcom");
            // at() throws when a fact cites a source id that is absent from the tree, which fails
            // the test.
            facts.emplace_back(fact.kind, fact.date_text, fact.place, fact.detail,
                               fact.source_id ? citations.at(*fact.source_id) : "-");
        }
        // Sorting the facts, and below the people, makes the comparison independent of insertion
        // order; tuples sort field by field.
        std::ranges::sort(facts);
        shapes.emplace_back(person.name, person.variants, person.notes, person.sex, std::move(facts));
    }
    std::ranges::sort(shapes);
    return shapes;
}

// Builds the shape the import should store from the parser's output. Variants are sorted, notes
// are joined, an empty name becomes "Unknown person", and an event keeps its source only if that
// xref names a parsed source record. The stored variants are not sorted in stored_shapes, so
// equality also requires them to be stored in sorted order.
std::vector<PersonShape> parsed_shapes(const ParsedGedcom& parsed) {
    std::vector<PersonShape> shapes;
    for (const GedcomPerson& person : parsed.people) {
        std::vector<std::string> variants(person.variants.begin(), person.variants.end());
        std::ranges::sort(variants);
        std::string notes;
        for (std::size_t i = 0; i < person.notes.size(); ++i)
            notes += (i > 0 ? "\n" : "") + std::string(person.notes[i]);
        std::vector<FactShape> facts;
        for (const GedcomEvent& event : person.events) {
            // A reference such as @S404@ with no matching record counts as uncited ("-"), just as
            // the stored fact then has no source id.
            const bool cited = event.source && parsed.source_titles.contains(*event.source);
            facts.emplace_back(event.kind, event.date, event.place, event.detail,
                               cited ? std::string(*event.source) : "-");
        }
        std::ranges::sort(facts);
        // Only an empty name is replaced here; a name of spaces stays as it is.
        shapes.emplace_back(person.name.empty() ? "Unknown person" : std::string(person.name), variants, notes,
                            std::string(person.sex), std::move(facts));
    }
    std::ranges::sort(shapes);
    return shapes;
}

// The links a family yields between people of the file: each present parent to each child
// entry, and the couple.
std::size_t expected_links(const ParsedGedcom& parsed) {
    // Family members whose xref names no person in the file yield no link.
    std::set<std::string_view> xrefs;
    for (const GedcomPerson& person : parsed.people) xrefs.insert(person.xref);
    std::size_t links = 0;
    for (const GedcomFamily& family : parsed.families) {
        const bool husband = family.husband && xrefs.contains(*family.husband);
        const bool wife = family.wife && xrefs.contains(*family.wife);
        const auto children = std::ranges::count_if(family.children, [&](auto child) { return xrefs.contains(child); });
        // Each present parent links to each child entry that names a person, plus one couple link
        // when both parents are present. Example from the family test: @F1@ has husband and wife
        // and the entries C, A, C, NOBODY, so 3 entries count and (1+1)*3+1 = 7. @F2@ gives 1*1+0
        // = 1, 8 in all.
        links += (std::size_t{husband} + wife) * static_cast<std::size_t>(children) + (husband && wife ? 1 : 0);
    }
    return links;
}

// The facts-phase total given to expected_progress is the number of events on the parsed people.
std::uint64_t event_count(const ParsedGedcom& parsed) {
    std::uint64_t events = 0;
    for (const GedcomPerson& person : parsed.people) events += person.events.size();
    return events;
}

// For each file in the shared folder, either the parse fails and the import fails with the same
// message, or the stored tree matches the parse in every counted part.
TEST_F(ImportTest, EveryFileOfTheSharedDataImportsAllItsRecordsOrNothing) {
    const fs::path folder = fs::path(BREVANTY_TEST_DATA_DIR) / "gedcom";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        const auto parsed = parse_gedcom_file(path);
        const auto imported = import(path, "Shared");
        if (!parsed) {
            ASSERT_FALSE(imported);
            EXPECT_EQ(imported.error().message, parsed.error().message);
            // A failed parse stops the import after the reading message, before any copying or
            // tree creation.
            EXPECT_EQ(progress, (std::vector<ImportProgress>{{"reading", 0, 0}}));
            expect_no_trees();
            continue;
        }
        const archive_test::TreeContent tree = only_tree(imported);
        EXPECT_EQ(stored_shapes(tree), parsed_shapes(*parsed));
        EXPECT_EQ(tree.relationships.size(), expected_links(*parsed));
        for (const Relationship& link : tree.relationships) EXPECT_EQ(link.provenance, "gedcom");
        EXPECT_EQ(tree.sources.size(), parsed->source_titles.size());
        EXPECT_TRUE(tree.attachments.empty());  // the files they reference are not in the folder
        // The input's exact bytes are kept in the tree under original-import with the input's
        // extension.
        EXPECT_EQ(tree.files, (std::map<std::string, std::string>{{"original-import.ged", read_file(path)}}));

        // Exactly two changes are expected, the import at index 0 and the tree's creation at index
        // 1; the revision counts both.
        ASSERT_EQ(tree.changes.size(), 2u);
        EXPECT_EQ(tree.changes.at(0).summary, "Imported GEDCOM");
        EXPECT_EQ(tree.changes.at(0).kind, "import");
        // The import change is recorded as not undoable.
        EXPECT_FALSE(tree.changes.at(0).can_undo);
        EXPECT_EQ(tree.changes.at(0).subjects,
                  (std::vector<ChangeSubject>{{"tree", std::nullopt, "Shared", std::nullopt}}));
        EXPECT_EQ(tree.changes.at(1).summary, "Created tree");
        EXPECT_EQ(tree.revision, 2);
        EXPECT_EQ(progress, expected_progress(parsed->people.size(), parsed->source_titles.size(), event_count(*parsed),
                                              parsed->families.size()));

        // The catalog must list just this tree with the parsed people count; removing it
        // afterwards keeps this listing and only_tree at one tree in the next iteration.
        const auto listed = db::list_catalog_trees(data_dir).value();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed.at(0).people_count, static_cast<std::int64_t>(parsed->people.size()));
        ASSERT_TRUE(db::remove_tree_from_store(data_dir, *imported));
    }
}

// Copies the export beside a media folder holding O0.jpg to O5.jpg. The expected name of each
// person's reference is its title, or its file name when the title is blank, paired with the bytes
// its path reads from the input folder. A multiset keeps repeated names.
TEST_F(ImportTest, MediaOfTheSharedExportAreCopiedWhenTheirFilesLieBesideIt) {
    const fs::path file = root / "input" / "gramps-data-export.ged";
    write_file(file, read_file(shared_gedcom("gramps-data-export.ged")));
    for (int i = 0; i <= 5; ++i)
        write_file(root / "input" / "media" / ("O" + std::to_string(i) + ".jpg"), "picture " + std::to_string(i));
    const auto parsed = parse_gedcom_file(file.string()).value();
    std::multiset<std::pair<std::string, std::string>> expected;  // name and bytes of each reference
    for (const GedcomPerson& person : parsed.people)
        for (const GedcomMedia& media : person.media)
            expected.emplace(
                is_blank(media.title) ? fs::path(media.file).filename().string() : std::string(media.title),
                read_file(root / "input" / std::string(media.file)));
    ASSERT_EQ(expected.size(), 6u);  // the six references of people (a seventh belongs to a family)

    const auto tree = only_tree(import(file.string()));
    std::multiset<std::pair<std::string, std::string>> copied;
    for (const Attachment& attachment : tree.attachments) {
        EXPECT_EQ(attachment.content_type, "image/jpeg");
        // Attachment bytes are looked up by the attachment's relative path; at() fails the test if
        // no such file was stored.
        copied.emplace(attachment.name, tree.files.at(attachment.relative_path));
    }
    EXPECT_EQ(copied, expected);
}

// The first NAME becomes the name with its slashes dropped ("Anna /Berg/" gives "Anna Berg"), and
// later NAMEs become variants in file order. A person with no NAME, SEX or NOTE gets "Unknown
// person" with empty sex and notes, and a birth with only a date has an empty place and detail.
TEST_F(ImportTest, PeopleKeepTheirNamesVariantsNotesAndSex) {
    const auto tree = only_tree(
        import_text(gedcom("0 @I1@ INDI\n1 NAME Anna /Berg/\n1 NAME Anne\n1 NAME Annie\n1 SEX F\n1 NOTE a\n1 NOTE b\n"
                           "0 @I2@ INDI\n1 BIRT\n2 DATE 1900\n")));
    ASSERT_EQ(tree.people.size(), 2u);
    const Person& anna = tree.people.at(0);
    EXPECT_EQ(anna.name, "Anna Berg");
    EXPECT_THAT(anna.variants, ElementsAre("Anne", "Annie"));
    EXPECT_EQ(anna.notes, "a\nb");
    EXPECT_EQ(anna.sex, "F");
    EXPECT_EQ(anna.living_status, "unknown");
    const Person& unknown = tree.people.at(1);
    EXPECT_EQ(unknown.name, "Unknown person");
    EXPECT_EQ(unknown.sex, "");
    EXPECT_EQ(unknown.notes, "");
    ASSERT_EQ(unknown.facts.size(), 1u);
    EXPECT_EQ(unknown.facts.at(0).detail, "");
    EXPECT_EQ(unknown.facts.at(0).place, "");
}

// A note under a name joins the person's notes marked as the name's, a source under it as the
// person's own does; the source itself is imported as any other.
TEST_F(ImportTest, ANamesNoteAndSourceJoinThePersonsNotes) {
    const auto tree = only_tree(import_text(
        gedcom("0 @I1@ INDI\n1 NAME Ingrid /Lind/\n2 GIVN Ingrid\n2 NOTE Known as Inga\n3 CONT in the village.\n"
               "2 SOUR @S1@\n3 PAGE 12\n1 NOTE Own note\n"
               "0 @S1@ SOUR\n1 TITL Parish book\n")));
    ASSERT_EQ(tree.people.size(), 1u);
    EXPECT_EQ(tree.people.at(0).name, "Ingrid Lind");
    // The parts come in file order: the name's note with its CONT line, the name's source
    // reference, then the person's own NOTE, each on its own line.
    EXPECT_EQ(tree.people.at(0).notes,
              "Name note: Known as Inga\nin the village.\nGEDCOM source reference: @S1@\nOwn note");
    ASSERT_EQ(tree.sources.size(), 1u);
    // A source's citation is its xref and its title comes from TITL.
    EXPECT_EQ(tree.sources.at(0).citation, "@S1@");
    EXPECT_EQ(tree.sources.at(0).title, "Parish book");
}

// Windows programs write code page 1252 under every label, and under none. Whatever the label,
// its characters reach the tree's names, notes and places, never as control characters; the
// preview warns as it always has for each label.
TEST_F(ImportTest, CodePage1252TextUnderEveryLabelReachesTheTree) {
    // Bytes from the 0x80 to 0x9F range, which Latin-1 would read as control characters; the
    // expected notes below require each one to arrive as a printable character.
    const std::string all_27 =
        "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B"
        "\x9C\x9E\x9F";
    // The bytes appear in a name, a note with a CONT line and a birth place, so each of these
    // fields is checked.
    const std::string records = "0 @I1@ INDI\n1 NAME M\xE4rta \x93Greta\x94 /Lind/\n1 NOTE " + all_27 +
                                "\n2 CONT It\x92s \x96 the \x80\n1 BIRT\n2 PLAC \x8Aibenik\n0 TRLR\n";
    // ISO-8859-1 and the missing label expect the Latin-1 warning; the four Windows-style labels,
    // in any case, expect the Windows warning.
    const std::string ansi(windows1252_warning), latin1(latin1_warning);
    const struct {
        std::string label;  // empty: no CHAR line
        std::string warning;
    } cases[] = {
        {"cp1252", ansi}, {"CP1252", ansi},       {"WINDOWS-1252", ansi},
        {"ANSI", ansi},   {"ISO-8859-1", latin1}, {"", latin1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty label writes a header with no CHAR line at all.
        const std::string head = c.label.empty() ? "0 HEAD\n" : "0 HEAD\n1 CHAR " + c.label + "\n";
        const fs::path file = root / "input" / "family.ged";
        write_file(file, head + records);

        const Result<GedcomPreview> preview = preview_gedcom_file(file.string());
        ASSERT_TRUE(preview) << preview.error().message;
        // The label's warning comes first. A declared label adds a second warning that repeats it
        // as written, so "cp1252" keeps its lower case, and the preview's encoding echoes the
        // label or stays empty.
        std::vector<std::string> warnings{c.warning};
        if (!c.label.empty())
            warnings.push_back("Declared encoding " + c.label + "; non-UTF-8 characters need review.");
        EXPECT_EQ(preview->warnings, warnings);
        EXPECT_EQ(preview->encoding, c.label);

        const Result<std::string> imported = import(file.string());
        const auto tree = only_tree(imported);
        ASSERT_EQ(tree.people.size(), 1u);
        const Person& person = tree.people.at(0);
        EXPECT_EQ(person.name, "Märta “Greta” Lind");
        EXPECT_EQ(person.notes, "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ\nIt’s – the €");
        ASSERT_EQ(person.facts.size(), 1u);
        EXPECT_EQ(person.facts.at(0).place, "Šibenik");
        // Removed so that the next case's only_tree finds a single tree.
        ASSERT_TRUE(db::remove_tree_from_store(data_dir, *imported));
    }
}

// A missing TITL gives "Imported GEDCOM source". A repository with a NAME is noted as "Repository:
// name (xref)", while one without a name, or one with no record (@R9@), is noted by its xref
// alone. A source with no REPO has empty notes.
TEST_F(ImportTest, SourcesCarryTheirCitationAndRepositoryAndFactsCiteThem) {
    const auto tree =
        only_tree(import_text(gedcom("0 @I1@ INDI\n1 NAME A\n1 BIRT\n2 SOUR @S1@\n1 DEAT\n2 SOUR @S404@\n"
                                     "0 @S1@ SOUR\n1 TITL Parish book\n1 REPO @R1@\n"
                                     "0 @S2@ SOUR\n1 REPO @R2@\n"
                                     "0 @S3@ SOUR\n1 TITL Census\n1 REPO @R9@\n"
                                     "0 @S4@ SOUR\n1 TITL Letters\n"
                                     "0 @R1@ REPO\n1 NAME State archive\n"
                                     "0 @R2@ REPO\n")));
    std::map<std::string, Source> by_citation;
    for (const Source& source : tree.sources) by_citation[source.citation] = source;
    // All four source records are imported although only @S1@ is cited.
    ASSERT_EQ(by_citation.size(), 4u);
    EXPECT_EQ(by_citation["@S1@"].title, "Parish book");
    EXPECT_EQ(by_citation["@S1@"].notes, "Repository: State archive (@R1@)");
    EXPECT_EQ(by_citation["@S2@"].title, "Imported GEDCOM source");
    EXPECT_EQ(by_citation["@S2@"].notes, "Repository: @R2@");
    EXPECT_EQ(by_citation["@S3@"].notes, "Repository: @R9@");
    EXPECT_EQ(by_citation["@S4@"].notes, "");

    std::map<std::string, std::optional<std::string>> cited;
    // Keyed by kind, which assumes one fact per kind for this person.
    for (const Fact& fact : tree.people.at(0).facts) cited[fact.kind] = fact.source_id;
    EXPECT_EQ(cited["birth"], by_citation["@S1@"].id);
    // A fact citing @S404@, which has no record, is stored with no source.
    EXPECT_EQ(cited["death"], std::nullopt);
}

// Links come per family in file order: the husband to each child entry, then the wife to each,
// then the couple. The repeated CHIL @C@ yields a second link and @NOBODY@ none. PEDI adopted
// under FAMC @F1@ makes both F1 parents adoptive, while FAMC @F2@ without PEDI leaves
// unknown_parent.
TEST_F(ImportTest, FamiliesBecomeParentAndCoupleLinksInOrder) {
    const auto tree = only_tree(import_text(
        gedcom("0 @H@ INDI\n1 NAME Husband\n0 @W@ INDI\n1 NAME Wife\n0 @C@ INDI\n1 NAME Child\n"
               "0 @A@ INDI\n1 NAME Adopted\n1 FAMC @F1@\n2 PEDI adopted\n1 FAMC @F2@\n"
               "0 @P@ INDI\n1 NAME Birth parent\n"
               "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL @C@\n1 CHIL @A@\n1 CHIL @C@\n1 CHIL @NOBODY@\n1 MARR\n"
               "0 @F2@ FAM\n1 HUSB @P@\n1 CHIL @A@\n")));
    std::map<std::string, std::string> names;
    for (const Person& person : tree.people) names[person.id] = person.name;
    std::vector<std::string> links;
    for (const Relationship& link : tree.relationships)
        links.push_back(names[link.from_id] + " " + link.kind + " " + names[link.to_id]);
    EXPECT_THAT(links,
                ElementsAre("Husband unknown_parent Child", "Husband adoptive_parent Adopted",
                            "Husband unknown_parent Child", "Wife unknown_parent Child", "Wife adoptive_parent Adopted",
                            "Wife unknown_parent Child", "Husband spouse Wife", "Birth parent unknown_parent Adopted"));
}

// People without an xref still keep their own births. CHIL without a pointer adds no link, and the
// family's MARR appears as a dated-less marriage fact on both husband and wife.
TEST_F(ImportTest, PeopleWithoutAnIdentifierKeepTheirOwnFactsBesideAFamily) {
    const auto tree = only_tree(import_text(
        gedcom("0 INDI\n1 NAME First loose\n1 BIRT\n2 DATE 1801\n0 @H@ INDI\n1 NAME Husband\n1 BIRT\n2 DATE 1802\n"
               "0 INDI\n1 NAME Second loose\n1 BIRT\n2 DATE 1803\n0 @W@ INDI\n1 NAME Wife\n"
               "0 @F@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 CHIL\n1 MARR\n")));
    std::map<std::string, std::string> names;
    std::vector<std::string> facts;
    for (const Person& person : tree.people) {
        names[person.id] = person.name;
        for (const Fact& fact : person.facts) facts.push_back(person.name + " " + fact.kind + " " + fact.date_text);
    }
    // Sorted because this test does not fix the storage order of people or facts.
    std::ranges::sort(facts);
    EXPECT_THAT(facts, ElementsAre("First loose birth 1801", "Husband birth 1802", "Husband marriage ",
                                   "Second loose birth 1803", "Wife marriage "));
    ASSERT_EQ(tree.relationships.size(), 1u);
    EXPECT_EQ(names[tree.relationships[0].from_id] + " " + tree.relationships[0].kind + " " +
                  names[tree.relationships[0].to_id],
              "Husband spouse Wife");
}

// MARR alone, or with _SREL MARRIED, gives spouse. MARR with any other _SREL, a DIV alone, or no
// event at all gives partner.
TEST_F(ImportTest, ACoupleIsMarriedOnlyWithAMarriageAndNoOtherRelationship) {
    const struct {
        std::string family_lines;
        std::string kind;
    } cases[] = {
        {"1 MARR\n", "spouse"},
        {"1 MARR\n1 _SREL MARRIED\n", "spouse"},
        {"1 MARR\n1 _SREL friends\n", "partner"},
        {"1 DIV\n", "partner"},
        {"", "partner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family_lines);
        const auto imported = import_text(
            gedcom("0 @H@ INDI\n1 NAME H\n0 @W@ INDI\n1 NAME W\n0 @F@ FAM\n1 HUSB @H@\n1 WIFE @W@\n" + c.family_lines));
        const auto tree = only_tree(imported);
        ASSERT_EQ(tree.relationships.size(), 1u);
        EXPECT_EQ(tree.relationships.at(0).kind, c.kind);
        // Removed so that the next case's only_tree finds a single tree.
        ASSERT_TRUE(db::remove_tree_from_store(data_dir, *imported));
    }
}

// The backslash in photos\grandpa.jpg acts as a folder separator, and the blank title "   " falls
// back to the file name. scan.pdf, referenced twice, gives two attachments with their own copies.
// The URL, the missing file and ../outside.jpg are skipped, although outside.jpg exists above the
// input folder.
TEST_F(ImportTest, MediaFoundBesideTheFileAreCopiedIntoTheTree) {
    write_file(root / "input" / "photos" / "grandpa.jpg", "grandpa bytes");
    write_file(root / "input" / "scan.pdf", "scan bytes");
    write_file(root / "outside.jpg", "outside");
    const auto imported =
        import_text(gedcom("0 @I1@ INDI\n1 NAME A\n"
                           "1 OBJE\n2 FILE photos\\grandpa.jpg\n2 TITL   \n"
                           "1 OBJE\n2 FILE scan.pdf\n2 TITL Baptism scan\n"
                           "1 OBJE\n2 FILE scan.pdf\n"
                           "1 OBJE\n2 FILE https://example.org/a.jpg\n"
                           "1 OBJE\n2 FILE missing.jpg\n"
                           "1 OBJE\n2 FILE ../outside.jpg\n"));
    const auto tree = only_tree(imported);
    ASSERT_EQ(tree.attachments.size(), 3u);
    std::multimap<std::string, Attachment> by_name;
    for (const Attachment& attachment : tree.attachments) by_name.emplace(attachment.name, attachment);
    ASSERT_EQ(by_name.count("grandpa.jpg"), 1u);
    ASSERT_EQ(by_name.count("Baptism scan"), 1u);
    ASSERT_EQ(by_name.count("scan.pdf"), 1u);
    EXPECT_EQ(by_name.find("grandpa.jpg")->second.content_type, "image/jpeg");
    EXPECT_EQ(by_name.find("scan.pdf")->second.content_type, "application/pdf");
    for (const Attachment& attachment : tree.attachments) {
        // Each copy is stored under media/ and named by its attachment's id, and is tied to the
        // one person.
        EXPECT_EQ(attachment.relative_path, "media/" + attachment.id);
        EXPECT_EQ(attachment.person_id, tree.people.at(0).id);
        EXPECT_FALSE(attachment.created_at.empty());
        EXPECT_EQ(tree.files.at(attachment.relative_path),
                  attachment.name == "grandpa.jpg" ? "grandpa bytes" : "scan bytes");
    }
    EXPECT_EQ(tree.files.size(), 4u);  // three media files and the import copy
}

// Media resolve against the archive: photos/a.png is found at the archive's root although the
// GEDCOM lies in export/. The whole archive is kept, with its upper-case extension in the copy's
// name.
TEST_F(ImportTest, AZipIsKeptWholeAndItsMediaComeFromTheArchive) {
    const fs::path zip = root / "input" / "export.ZIP";
    fs::create_directories(zip.parent_path());
    archive_test::write_zip(zip, {{"export/family.ged", gedcom("0 @I1@ INDI\n1 NAME A\n1 OBJE\n2 FILE photos/a.png\n")},
                                  {"photos/a.png", "png bytes"}});
    const auto tree = only_tree(import(zip.string()));
    ASSERT_EQ(tree.attachments.size(), 1u);
    EXPECT_EQ(tree.attachments.at(0).name, "a.png");
    EXPECT_EQ(tree.attachments.at(0).content_type, "image/png");
    EXPECT_EQ(tree.files.at(tree.attachments.at(0).relative_path), "png bytes");
    EXPECT_EQ(tree.files.at("original-import.ZIP"), read_file(zip));
}

// The extension is kept with its case. A path with no extension, a name that is only ".ged", a dot
// only in a folder name, or a non-ASCII byte in the extension gives ".ged", while a trailing dot
// keeps the bare dot.
TEST_F(ImportTest, TheKeptCopyIsNamedByTheFilesExtension) {
    const struct {
        std::string path;
        std::string copy;
    } cases[] = {
        {"/home/me/family.ged", "original-import.ged"},     {"C:\\trees\\family.GED", "original-import.GED"},
        {"/home/me/export.zip", "original-import.zip"},     {"/home/me/family", "original-import.ged"},
        {"/home/me/.ged", "original-import.ged"},           {"/home/me/.hidden.Ged", "original-import.Ged"},
        {"/home/me/tree.v2/family", "original-import.ged"}, {"/home/me/family.", "original-import."},
        {"/home/me/family.g\xE9", "original-import.ged"},
    };
    for (const auto& c : cases) EXPECT_EQ(import_copy_file_name(c.path), c.copy) << c.path;
}

// The first two messages come before the people phase. With 250 people that phase reports 0, 100,
// 200 and 250 of 250, and the empty sources and facts phases each report a single 0 of 0.
TEST_F(ImportTest, EachCountedPhaseReportsEveryHundredRecordsAndItsLast) {
    std::string people;
    for (int i = 1; i <= 250; ++i) people += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P\n";
    ASSERT_TRUE(import_text(gedcom(people)));
    EXPECT_EQ(progress, expected_progress(250, 0, 0, 0));
    EXPECT_THAT(std::vector(progress.begin() + 2, progress.begin() + 6),
                ElementsAre(ImportProgress{"people", 0, 250}, ImportProgress{"people", 100, 250},
                            ImportProgress{"people", 200, 250}, ImportProgress{"people", 250, 250}));
    EXPECT_EQ(progress.at(6), (ImportProgress{"sources", 0, 0}));
    EXPECT_EQ(progress.at(7), (ImportProgress{"facts", 0, 0}));

    people.clear();
    for (int i = 1; i <= 100; ++i) people += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P\n";
    ASSERT_TRUE(import_text(gedcom(people)));
    // With exactly 100 people, 100 is both a hundred-step and the last record, so it is reported
    // once.
    EXPECT_EQ(progress.at(2), (ImportProgress{"people", 0, 100}));
    EXPECT_EQ(progress.at(3), (ImportProgress{"people", 100, 100}));
    EXPECT_EQ(progress.at(4), (ImportProgress{"sources", 0, 0}));
}

TEST_F(ImportTest, ProgressMessagesAreCompactJson) {
    // Compact JSON with no spaces, fields in the order phase, completed, total.
    EXPECT_EQ(json::to_json(ImportProgress{"people", 100, 250}), R"({"phase":"people","completed":100,"total":250})");
}

TEST_F(ImportTest, ABlankNameFailsAfterTheFileWasReadAndCreatesNothing) {
    // The first import writes family.ged into the input folder, and the blank-name import below
    // reuses that file.
    const auto imported = import_text(gedcom("0 @I1@ INDI\n1 NAME A\n"), "family.ged");
    ASSERT_TRUE(imported);
    ASSERT_TRUE(db::remove_tree_from_store(data_dir, *imported));
    // A name made only of spaces and tabs counts as blank.
    const auto blank = import((root / "input" / "family.ged").string(), " \t ");
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().message, "Enter a tree name");
    // The name is rejected only after the reading and copying messages, and nothing remains in the
    // store.
    EXPECT_EQ(progress, (std::vector<ImportProgress>{{"reading", 0, 0}, {"copying", 0, 0}}));
    expect_no_trees();
}

TEST_F(ImportTest, AFileThatFailsToParseCreatesNothing) {
    // Text that lacks a TRLR line fails with the completeness message.
    const auto imported = import_text("0 HEAD\n0 @I1@ INDI\n");
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error().message, "Not a complete GEDCOM: HEAD or TRLR is missing");
    EXPECT_EQ(progress, (std::vector<ImportProgress>{{"reading", 0, 0}}));
    const auto missing = import((root / "missing.ged").string());
    ASSERT_FALSE(missing);
    // A missing input file reports the system's error text.
    EXPECT_EQ(missing.error().message, "No such file or directory");
    expect_no_trees();
}

// Two people with one photo each, so the media phase has writes to fail.
TEST_F(ImportTest, AFailureAfterTheTreeWasCreatedRemovesItWithEveryFileWritten) {
    write_file(root / "input" / "a.jpg", "a");
    write_file(root / "input" / "b.jpg", "b");
    const fs::path file = root / "input" / "family.ged";
    write_file(file,
               gedcom("0 @I1@ INDI\n1 NAME A\n1 OBJE\n2 FILE a.jpg\n0 @I2@ INDI\n1 NAME B\n1 OBJE\n2 FILE b.jpg\n"));
    // When the people are written, the media folder is swapped for a file: the media writes fail.
    const auto imported = import(file.string(), "Family", [&](const ImportProgress& message) {
        // Acts only on the last people message, here {"people", 2, 2}; all other messages pass
        // untouched.
        if (message.phase != "people" || message.completed != message.total) return;
        // Takes the first entry of the trees folder, which is the single tree being created.
        const fs::path media = fs::directory_iterator(db::trees_folder(data_dir))->path() / "media";
        fs::remove(media);
        write_file(media, "in the way");
    });
    ASSERT_FALSE(imported);
    // The failure surfaces the filesystem's error text, the created tree is removed, and the input
    // file stays intact.
    EXPECT_EQ(imported.error().message, "Not a directory");
    expect_no_trees();
    EXPECT_EQ(read_file(file).substr(0, 6), "0 HEAD");
}

}  // namespace
}  // namespace brevanty::import_test
