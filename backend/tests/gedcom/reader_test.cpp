// The line and record reader: refusals, line syntax and the rules of each record.

#include <gtest/gtest.h>

#include "support.h"

using namespace brevanty;
using namespace brevanty::gedcom_test;

namespace {

using Texts = std::vector<std::string_view>;

// Copies of the shared messages as std::string, so that parse_failure's result can be compared
// with them directly.
const std::string incomplete(incomplete_gedcom_message);
const std::string malformed(malformed_level_message);
const std::string no_people(no_people_message);
const std::string bad_id(bad_person_id_message);

// The records are wrapped by gedcom() before parsing. A failed parse is recorded as a test
// failure, and an empty ParsedGedcom is returned so the caller can go on.
ParsedGedcom parsed(std::string_view records) {
    Result<ParsedGedcom> result = parse_text(gedcom(records));
    // error() is only called when the parse failed; a successful result streams an empty text.
    EXPECT_TRUE(result) << (result ? "" : result.error().message);
    return result ? std::move(*result) : ParsedGedcom{};
}

// The first person of a file that holds the given lines under one INDI record.
struct OnePerson {
    ParsedGedcom file;
    // at(0) throws std::out_of_range when the parse failed or found no person, so the test stops
    // instead of reading past the end. The reference points into file, so it is only good while
    // this OnePerson lives.
    const GedcomPerson& person() const { return file.people.at(0); }
};

OnePerson person_with(std::string_view lines) {
    // Every person built here has the identifier @I1@; the given lines are its level-1 and deeper
    // lines.
    return {parsed("0 @I1@ INDI\n" + std::string(lines))};
}

// An event in one line of text: kind|date|place|detail|source.
std::string describe(const GedcomEvent& event) {
    return std::string(event.kind) + "|" + std::string(event.date) + "|" + std::string(event.place) + "|" +
           std::string(event.detail) + "|" + (event.source ? std::string(*event.source) : "-");
}

std::vector<std::string> describe(const std::vector<GedcomEvent>& events) {
    std::vector<std::string> texts;
    for (const GedcomEvent& event : events) texts.push_back(describe(event));
    return texts;
}

const GedcomPerson& person_of(const ParsedGedcom& file, std::string_view xref) {
    for (const GedcomPerson& person : file.people)
        if (person.xref == xref) return person;
    // A missing person throws with the xref as its message, so the failing test names the person
    // it looked for.
    throw std::out_of_range(std::string(xref));
}

}  // namespace

TEST(GedcomReader, Refusals) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // The completeness check comes first: with no TRLR, the malformed "-1 X" is not reported. A
    // level of 2^64 is refused, while 2^64 - 1 is accepted in AcceptedLineForms. A record after
    // the trailer at the end of the file is never completed, so such a file has no people. A
    // repeated xref is refused even among people that have none.
    const Case cases[] = {
        {"empty file", "", incomplete},
        {"no trailer", "0 HEAD\n0 @I1@ INDI\n", incomplete},
        {"no header", "0 @I1@ INDI\n0 TRLR\n", incomplete},
        {"incompleteness before a malformed line", "0 HEAD\n-1 X\n0 @I1@ INDI\n", incomplete},
        {"minus sign", "0 HEAD\n0 @I1@ INDI\n-1 NAME A\n0 TRLR\n", malformed},
        {"minus sign after indentation", "0 HEAD\n0 @I1@ INDI\n \t-1 NAME A\n0 TRLR\n", malformed},
        {"minus sign before the level's run of digits", "0 HEAD\n0 @I1@ INDI\n-12\n0 TRLR\n", malformed},
        {"plus sign alone", "0 HEAD\n0 @I1@ INDI\n+ NAME A\n0 TRLR\n", malformed},
        {"plus sign before text", "0 HEAD\n0 @I1@ INDI\n1 NOTE a\n+b\n0 TRLR\n", malformed},
        {"two plus signs", "0 HEAD\n0 @I1@ INDI\n++1 NAME A\n0 TRLR\n", malformed},
        {"letter in the level", "0 HEAD\n0 @I1@ INDI\n1a NAME A\n0 TRLR\n", malformed},
        {"level beyond 64 bits", "0 HEAD\n0 @I1@ INDI\n18446744073709551616 X\n0 TRLR\n", malformed},
        {"no people", "0 HEAD\n0 @S1@ SOUR\n0 TRLR\n", no_people},
        {"only a blank line between header and trailer", "0 HEAD\n\n0 TRLR\n", no_people},
        {"person after the trailer at the end", "0 HEAD\n0 TRLR\n0 @I1@ INDI\n", no_people},
        {"person without xref after the trailer at the end", "0 HEAD\n0 TRLR\n0 INDI\n", no_people},
        {"repeated xref", "0 HEAD\n0 @I1@ INDI\n0 @I1@ INDI\n0 TRLR\n", bad_id},
        {"repeated xref beside people without one", "0 HEAD\n0 INDI\n0 @I1@ INDI\n0 INDI\n0 @I1@ INDI\n0 TRLR\n",
         bad_id},
    };
    // parse_failure gives the refusal message of the text.
    for (const Case& c : cases) EXPECT_EQ(parse_failure(c.text), c.message) << c.what;
}

// Blank lines, indented lines, tabs and runs of spaces between the fields, and text that lost
// its level, as other programs and hand edits leave them.
TEST(GedcomReader, BlankIndentedAndLevellessLines) {
    const std::string blank = "1 blank line(s) were skipped.";
    // The warning for levelless lines that were added to the text of the line before them.
    const auto continued = [](int count) {
        return std::to_string(count) + " line(s) without a level number were read as text continuing the line before.";
    };
    // The warning for levelless lines that follow a line taking no text; these lines are left
    // unread.
    const auto ignored = [](int count) {
        return std::to_string(count) +
               " line(s) without a level number have no text to continue and remain in the original GEDCOM only.";
    };
    // The file as read: the first person's name, sex, notes and events, and the source titles.
    const auto read_as = [](const ParsedGedcom& file) {
        const GedcomPerson& person = file.people.at(0);
        // One string covers the name, the sex, the bracketed notes, the braced events and the
        // angled source titles, so one comparison checks all of them.
        std::string text = std::string(person.name) + "|" + std::string(person.sex) + "|";
        for (std::string_view note : person.notes) text += "[" + std::string(note) + "]";
        for (const std::string& event : describe(person.events)) text += "{" + event + "}";
        for (const auto& [xref, title] : file.source_titles) text += "<" + std::string(title) + ">";
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        std::string read;
        std::vector<std::string> warnings;
    };
    // "\n\r" and "\r\n" each end one line, so "\n\r\n\r" holds a single blank line. Unicode space
    // characters count as white space, both in blank lines and as indentation. Between the level,
    // the xref and the tag, runs of spaces and tabs are read as one separator; after the tag only
    // one space is a separator. So "1   SEX  M " has the sex " M ". Continuing text loses its
    // leading white space but keeps its trailing white space.
    const Case cases[] = {
        {"blank lines between records and after the trailer",
         "0 HEAD\n\n0 @I1@ INDI\n1 NAME A\n\n\n0 TRLR\n\n",
         "A||",
         {"4 blank line(s) were skipped."}},
        {"lines of only white space",
         "0 HEAD\n \t\n0 @I1@ INDI\r\n\r\n1 NAME A\n\u00A0\u3000\n0 TRLR\n",
         "A||",
         {"3 blank line(s) were skipped."}},
        {"blank line between carriage returns", "0 HEAD\r\r0 @I1@ INDI\r1 NAME A\r0 TRLR\r", "A||", {blank}},
        {"line feed after a carriage return and a line feed",
         "0 HEAD\r\n\n0 @I1@ INDI\r\n1 NAME A\r\n0 TRLR\r\n",
         "A||",
         {blank}},
        {"blank line between line feeds and carriage returns",
         "0 HEAD\n\r\n\r0 @I1@ INDI\n\r1 NAME A\n\r0 TRLR\n\r",
         "A||",
         {blank}},
        {"indented by level", " 0 HEAD\n 0 @I1@ INDI\n  1 NAME A\n\t\t2 GIVN A\n 0 TRLR\n", "A||", {}},
        {"indented by unicode white space", "\u00A00 HEAD\n0 @I1@ INDI\n\u20031 NAME A\n\u30000 TRLR\n", "A||", {}},
        {"runs of spaces and tabs between the fields",
         "0\tHEAD\n0  @I1@ \t INDI\n1   NAME A\n1\tSEX\tM\n0 \tTRLR\n",
         "A|M|",
         {}},
        {"the value starts after one space",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1   SEX  M \n1 NOTE \ta\t\n0 TRLR\n",
         "A| M |[\ta\t]",
         {}},
        {"text continues a note",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 NOTE a\nb\n  c d \n0 TRLR\n",
         "A||[a\nb\nc d ]",
         {continued(2)}},
        {"text after a blank line",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 NOTE a\n\nb\n0 TRLR\n",
         "A||[a\nb]",
         {blank, continued(1)}},
        {"text after a note's continuation",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 NOTE a\n2 CONC b\nc\n2 CONT d\ne\n0 TRLR\n",
         "A||[ab\nc\nd\ne]",
         {continued(2)}},
        {"text continues an event's detail and its note",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 OCCU Farmer\nand fisher\n2 NOTE n\nmore\n2 DATE 1900\n0 TRLR\n",
         "A||{occupation|1900||Farmer\nand fisher\nn\nmore|-}",
         {continued(2)}},
        {"text that starts like a list, or with a minus sign alone",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 NOTE List\n- one\n-two\n-\n0 TRLR\n",
         "A||[List\n- one\n-two\n-]",
         {continued(3)}},
        {"text continues a source title",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n0 @S1@ SOUR\n1 TITL Parish\nbook\n0 TRLR\n",
         "A||<Parish\nbook>",
         {continued(1)}},
        {"text continues a shared note's first line",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 NOTE @N1@\n0 @N1@ NOTE Shared\ntext\n0 TRLR\n",
         "A||[Shared\ntext]",
         {continued(1)}},
        {"text after a person's or a family's first line",
         "0 HEAD\n0 @I1@ INDI\nstray\n1 NAME A\n0 @F1@ FAM\nstray\n0 TRLR\n",
         "A||",
         {ignored(2)}},
        {"text after lines that take none",
         "0 HEAD\nbefore\n0 @I1@ INDI\n1 NAME A\n1 SEX F\nx\n1 OBJE\n2 FILE a.jpg\ny\n0 TRLR\nz\n",
         "A|F|",
         {ignored(4), "1 media reference(s) could not be resolved locally and will remain in the original GEDCOM."}},
        {"text continues a name's note",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n2 NOTE a\nb\n3 CONT c\nd\n0 TRLR\n",
         "A||[Name note: a\nb\nc\nd]",
         {continued(2)}},
        {"text after a name or its source, which takes none",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\nx\n2 SOUR @S1@\ny\n0 TRLR\n",
         "A||[GEDCOM source reference: @S1@]",
         {ignored(2)}},
        {"text after a continuation that is no text",
         "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 CONT a\nb\n0 TRLR\n",
         "A||",
         {ignored(1), "1 unsupported INDI:CONT tag(s) retained in the original file"}},
    };
    // Each case is parsed as given, with no wrapping, so line ends, headers and trailers are
    // exactly those written in the case.
    for (const Case& c : cases) {
        const Result<ParsedGedcom> file = parse_text(c.text);
        ASSERT_TRUE(file) << c.what << ": " << file.error().message;
        EXPECT_EQ(read_as(*file), c.read) << c.what;
        // The warning list must match exactly, so a case that expects {} also proves that no
        // warning was given.
        EXPECT_EQ(file->warnings, c.warnings) << c.what;
    }
}

TEST(GedcomReader, PeopleWithoutAnIdentifierHaveOneOfTheirOwn) {
    // "0 INDI @I2@" puts its xref after the tag, so it counts as a person without an identifier.
    // It does not count as @I2@.
    const Result<ParsedGedcom> file =
        parse_text(gedcom("0 @I1@ INDI\n1 NAME Pointed\n0 INDI\n1 NAME Loose\n0 INDI @I2@\n1 NAME Misplaced\n"
                          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL\n1 MARR\n"));
    ASSERT_TRUE(file) << file.error().message;
    ASSERT_EQ(file->people.size(), 3u);
    // The reader makes up identifiers for these two records. They must be non-empty and distinct,
    // and the misplaced one must not take @I2@.
    const std::string_view loose = file->people[1].xref, misplaced = file->people[2].xref;
    EXPECT_FALSE(loose.empty());
    EXPECT_NE(loose, misplaced);
    EXPECT_NE(misplaced, "@I2@");
    // The family reaches the person it names, and nobody else: an empty CHIL and a WIFE naming
    // a record that put its identifier in the wrong place are missing members.
    EXPECT_EQ(count_missing_family_members(*file), 2u);
    // The family's MARR reaches only the husband. The WIFE line names @I2@, which no record holds
    // as its identifier.
    EXPECT_EQ(file->people[0].events.size(), 1u);
    EXPECT_TRUE(file->people[1].events.empty());
    EXPECT_TRUE(file->people[2].events.empty());
    EXPECT_EQ(file->warnings,
              (std::vector<std::string>{"2 person record(s) have no identifier, so no family can link to them.",
                                        "2 relationship reference(s) point to people not present in this GEDCOM"}));
}

TEST(GedcomReader, AcceptedLineForms) {
    struct Case {
        const char* what;
        std::string text;
    };
    // "0 HEADER" counts as a header. Record order does not matter, as long as a level-0 line
    // closes each record. A level may have a leading "+" or leading zeros.
    const Case cases[] = {
        {"trailer first, header last", "0 TRLR\n0 @I1@ INDI\n1 NAME A\n0 HEAD\n"},
        {"header line with more after it", "0 HEADER\n0 @I1@ INDI\n1 NAME A\n0 TRLR\n"},
        {"no final line feed", "0 HEAD\n0 @I1@ INDI\n1 NAME A\n0 TRLR"},
        {"carriage returns", "0 HEAD\r\n0 @I1@ INDI\r\r\n1 NAME A\r\n0 TRLR\r\n"},
        {"carriage returns only", "0 HEAD\r0 @I1@ INDI\r1 NAME A\r0 TRLR\r"},
        {"line feeds followed by carriage returns", "0 HEAD\n\r0 @I1@ INDI\n\r1 NAME A\n\r0 TRLR\n\r"},
        {"every kind of line end in one file", "0 HEAD\r0 @I1@ INDI\n1 NAME A\r\n2 GIVN A\n\r0 TRLR"},
        {"carriage returns at the very end", "0 HEAD\r0 @I1@ INDI\r1 NAME A\r0 TRLR\r\r"},
        {"plus sign and leading zero", "0 HEAD\n+0 @I1@ INDI\n01 NAME A\n0 TRLR\n"},
        {"largest level", "0 HEAD\n0 @I1@ INDI\n1 NAME A\n18446744073709551615 X\n0 TRLR\n"},
    };
    for (const Case& c : cases) {
        const Result<ParsedGedcom> result = parse_text(c.text);
        ASSERT_TRUE(result) << c.what << ": " << result.error().message;
        ASSERT_EQ(result->people.size(), 1u) << c.what;
        EXPECT_EQ(result->people[0].xref, "@I1@") << c.what;
        EXPECT_EQ(result->people[0].name, "A") << c.what;
    }
}

// @I1@ and @F1@ are each closed by the next level-0 line, even though they come after TRLR. @I2@
// is not closed, because no level-0 line follows it, so it is dropped.
TEST(GedcomReader, RecordsAreCompletedOnlyByTheNextLevelZeroLine) {
    const Result<ParsedGedcom> result =
        parse_text("0 HEAD\n0 TRLR\n0 @I1@ INDI\n1 NAME A\n0 @F1@ FAM\n0 @I2@ INDI\n1 NAME B\n");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->people.size(), 1u);
    EXPECT_EQ(result->people[0].xref, "@I1@");
    EXPECT_EQ(result->families.size(), 1u);
}

TEST(GedcomReader, Names) {
    struct Case {
        std::string lines;
        std::string_view name;
        Texts variants;
    };
    // The first NAME gives the name and later NAME lines give the variants. An empty first name
    // ("//") is replaced by the next NAME, but a later empty NAME is kept as the variant "". The
    // slashes go, and any run of white space, Unicode spaces included, becomes one space. GIVN
    // lines never add a variant.
    const Case cases[] = {
        {"1 NAME John /Smith/\n", "John Smith", {}},
        {"1 NAME John /Smith/\n1 NAME Johnny\n", "John Smith", {"Johnny"}},
        {"1 NAME //\n1 NAME Jo /Lee/\n", "Jo Lee", {}},
        {"1 NAME Jo\n1 NAME //\n", "Jo", {""}},
        {"1 NAME  Anna \t Maria  /Berg/ \n", "Anna Maria Berg", {}},
        {"1 NAME Ann\u00A0\u2003Lee\n", "Ann Lee", {}},
        // A slash between two characters that are not white space separates words.
        {"1 NAME Henry Patton Foote/Blythe/\n", "Henry Patton Foote Blythe", {}},
        {"1 NAME /Smith/John\n", "Smith John", {}},
        {"1 NAME Mary /Jones/ Jr.\n", "Mary Jones Jr.", {}},
        {"1 NAME Jean//Paul\n", "Jean Paul", {}},
        {"1 NAME Jo/ /Lee\u00A0/\n", "Jo Lee", {}},
        {"1 NAME \u00C5sa/\u00D6berg/\n", "\u00C5sa \u00D6berg", {}},
        {"1 NAME Ann\n2 GIVN Ann\n1 NAME B /C/\n1 NAME D\n", "Ann", {"B C", "D"}},
    };
    for (const Case& c : cases) {
        const OnePerson one = person_with(c.lines);
        EXPECT_EQ(one.person().name, c.name) << c.lines;
        EXPECT_EQ(one.person().variants, c.variants) << c.lines;
    }
}

TEST(GedcomReader, PersonFacts) {
    struct Case {
        std::string lines;
        std::vector<std::string> events;
    };
    // A "Y" in upper case only marks that the event happened; "y" in lower case is kept as the
    // detail, and EVEN and FACT keep "Y". A repeated DATE or SOUR keeps the last one, with its
    // spaces. TYPE and CAUS are added to the detail after "; ", and a GRAD with no value gets
    // "Graduation" as its detail.
    const Case cases[] = {
        {"1 BIRT Y\n", {"birth||||-"}},
        {"1 BIRT y\n", {"birth|||y|-"}},
        {"1 EVEN Y\n", {"other|||Y|-"}},
        {"1 FACT Y\n", {"other|||Y|-"}},
        {"1 EVEN\n2 TYPE Military service\n", {"other|||Type: Military service|-"}},
        {"1 FACT Blue\n2 TYPE Eye colour\n2 CAUS x\n", {"other|||Blue; Type: Eye colour; Cause: x|-"}},
        {"1 GRAD\n", {"other|||Graduation|-"}},
        {"1 GRAD Oxford\n", {"other|||Graduation: Oxford|-"}},
        {"1 OCCU Farmer\n2 CONC  and fisher\n2 CONT at sea\n", {"occupation|||Farmer and fisher\nat sea|-"}},
        {"1 DEAT\n2 DATE 1900\n2 DATE  1901 \n2 PLAC Oslo\n2 SOUR @S1@\n2 SOUR @S2@\n", {"death| 1901 |Oslo||@S2@"}},
        {"1 CHR\n1 BAPM\n1 _MILT\n1 _MDCL\n1 PROB\n",
         {"baptism||||-", "baptism||||-", "military||||-", "medical||||-", "probate||||-"}},
        // A line deeper than 2 is no event line, whatever its tag.
        {"1 BIRT\n5 DATE 1900\n", {"birth||||-"}},
        // A level-1 line ends the event.
        {"1 BIRT\n1 SEX M\n2 DATE 1900\n", {"birth||||-"}},
        // Notes fold into the detail once parsing ends, each on a line of its own.
        {"1 BIRT at home\n2 NOTE early\n3 CONC  morning\n3 CONT by the sea\n2 NOTE second\n",
         {"birth|||at home\nearly morning\nby the sea\nsecond|-"}},
        {"1 EVEN\n2 TYPE T\n2 NOTE N\n", {"other|||Type: T\nN|-"}},
        // Continuations of the detail and of the note interleave without mixing.
        {"1 BIRT x\n2 NOTE n\n2 CONC a\n3 CONC b\n2 CONC c\n3 CONT d\n", {"birth|||xac\nnb\nd|-"}},
    };
    // person_with gives the person @I1@, whose events are compared as
    // kind|date|place|detail|source strings.
    for (const Case& c : cases) EXPECT_EQ(describe(person_with(c.lines).person().events), c.events) << c.lines;
}

TEST(GedcomReader, EventNotesStayListed) {
    const OnePerson one = person_with("1 BIRT\n2 NOTE first\n3 CONC  part\n2 NOTE @N1@\n");
    const GedcomEvent& birth = one.person().events.at(0);
    // The notes list keeps the raw reference @N1@, while the detail holds its resolved text, here
    // the text for an unresolved reference.
    EXPECT_EQ(Texts(birth.notes.begin(), birth.notes.end()), (Texts{"first part", "@N1@"}));
    EXPECT_EQ(birth.detail, "first part\nUnresolved GEDCOM note reference: @N1@");
}

TEST(GedcomReader, MediaInsideAnEventLeavesTheEventItsLaterLines) {
    // The level-3 FILE and TITL lines, and the level-4 DATE, belong to the media. The event takes
    // its date and place only from the level-2 lines that follow, so 1800 never becomes its date.
    const OnePerson one =
        person_with("1 BIRT\n2 OBJE\n3 FILE c.jpg\n3 TITL Cradle\n4 DATE 1800\n2 DATE 1900\n2 PLAC Oslo\n");
    EXPECT_EQ(describe(one.person().events), std::vector<std::string>{"birth|1900|Oslo||-"});
    ASSERT_EQ(one.person().media.size(), 1u);
    EXPECT_EQ(one.person().media[0].file, "c.jpg");
    EXPECT_EQ(one.person().media[0].title, "Cradle");
}

TEST(GedcomReader, PersonNotes) {
    struct Case {
        std::string lines;
        Texts notes;
    };
    // CONC under PAGE does not continue the note, and a CONC after a level-1 SEX does not reach
    // back to it. A lone "@" counts as an unresolved reference, while "@N1@ and more" is plain
    // text. A SOUR with a CONC keeps only the reference.
    const Case cases[] = {
        {"1 NOTE First\n2 CONT Second\n2 CONC Third\n", {"First\nSecondThird"}},
        {"1 _WLNK https://example.org\n2 TITL Home page\n", {"Web link: https://example.org \u00B7 Home page"}},
        {"1 TITL Dr\n2 CONC .\n", {"Title: Dr."}},
        {"1 SOUR @S1@\n2 CONC x\n", {"GEDCOM source reference: @S1@"}},
        {"1 NOTE a\n2 PAGE x\n3 CONC y\n2 CONC b\n", {"ab"}},
        {"1 NOTE a\n1 SEX F\n2 CONC b\n", {"a"}},
        {"1 NOTE @N1@\n0 @N1@ NOTE Shared\n1 CONT text\n", {"Shared\ntext"}},
        {"1 NOTE @N9@\n", {"Unresolved GEDCOM note reference: @N9@"}},
        {"1 NOTE @\n", {"Unresolved GEDCOM note reference: @"}},
        {"1 NOTE @N1@ and more\n", {"@N1@ and more"}},
        // A name's note and source join the person's notes in file order, the note marked as the name's.
        {"1 NOTE a\n1 NAME Ingrid /Lind/\n2 NOTE Known as Inga\n3 CONC  in the\n3 CONT village.\n2 SOUR @S1@\n"
         "3 PAGE 12\n1 NOTE b\n",
         {"a", "Name note: Known as Inga in the\nvillage.", "GEDCOM source reference: @S1@", "b"}},
        {"1 NAME A\n1 NAME B\n2 NOTE of the variant\n", {"Name note: of the variant"}},
        {"1 NAME A\n2 NOTE @N1@\n0 @N1@ NOTE Shared\n", {"Name note: Shared"}},
        {"1 NAME A\n2 NOTE @N9@\n", {"Name note: Unresolved GEDCOM note reference: @N9@"}},
        {"1 NAME A\n2 NOTE\n", {"Name note: "}},
        // The note's continuation lines are its own: another line under the name ends it, and so
        // does the next level-1 line.
        {"1 NAME A\n2 NOTE n\n2 TYPE aka\n3 CONT x\n2 NOTE m\n1 SEX F\n3 CONT y\n2 CONC z\n",
         {"Name note: n", "Name note: m"}},
        {"1 NAME A\n2 SOUR @S1@\n3 CONT x\n", {"GEDCOM source reference: @S1@"}},
        {"1 NAME A\n2 NOTE n\n2 GIVN A\n3 CONT x\n", {"Name note: n"}},
    };
    // The whole notes list is compared, so both the notes produced and their file order are
    // checked.
    for (const Case& c : cases) EXPECT_EQ(person_with(c.lines).person().notes, c.notes) << c.lines;
}

// A source or a note under a name is read as the person's own, one level deeper: the lines under
// it give the same notes and the same warnings, which name none of them.
TEST(GedcomReader, ANamesSourceAndNoteReadTheirLinesAsThePersonsOwnDo) {
    // The lines with their depth below the source or note written as that many plus signs.
    const auto at_depth = [](int level, std::string_view lines) {
        std::string text;
        // Every case ends in "\n", so find never returns npos and at moves past each line in turn.
        for (std::size_t at = 0; at < lines.size();) {
            // The number of leading plus signs gives the depth below the source or note line.
            std::size_t depth = 0;
            while (lines[at + depth] == '+') ++depth;
            const std::size_t end = lines.find('\n', at);
            // The level is the given level plus the depth, and the plus signs are dropped. For
            // example, at_depth(2, "+PAGE x\n") gives "3 PAGE x\n".
            text += std::to_string(level + static_cast<int>(depth)) + " " +
                    std::string(lines.substr(at + depth, end + 1 - at - depth));
            at = end + 1;
        }
        return text;
    };
    // Removes the prefix the reader puts on a name's notes, so that the notes under a name can be
    // compared with the person's own.
    const auto without_name_mark = [](const GedcomPerson& person) {
        std::vector<std::string> notes;
        for (std::string_view note : person.notes) {
            if (note.starts_with("Name note: ")) note.remove_prefix(std::string_view("Name note: ").size());
            notes.emplace_back(note);
        }
        return notes;
    };
    // The cases cover a cited source with DATA and NOTE lines, a source with CONC, OBJE and EVEN
    // under it, a source given as text, a note with its own source, a shared note reference with
    // lines under it, and a note with lines that take no text.
    const char* const cases[] = {
        "SOUR @S1@\n+PAGE folio 12\n+QUAY 3\n+DATA\n++DATE 1 JAN 1900\n++TEXT Born at\n+++CONC  home\n"
        "+++CONT by the lake\n+NOTE cited\n++CONC  twice\n",
        "SOUR @S1@\n+CONC x\n+CONT y\n+OBJE\n++FILE a.jpg\n+EVEN BIRT\n++ROLE CHIL\n",
        "SOUR Parish book, page 3\n+TEXT Baptised\n++CONT in the church\n",
        "NOTE Known as\n+CONC  Inga\n+CONT in the village\n+SOUR @S2@\n++PAGE 4\n++CONC  not the note's\n"
        "+CONC .\n",
        "NOTE @N1@\n+CONT more\n+_UID 1\n",
        "NOTE a\n+TITL b\n+PAGE c\n",
    };
    for (const char* c : cases) {
        // Only the depth differs between these two files: level 1 under the person here, level 2
        // under NAME A in the next line. The shared note @N1@ lets the reference case resolve.
        const OnePerson own = person_with("1 NAME A\n" + at_depth(1, c) + "0 @N1@ NOTE Shared\n");
        const OnePerson names = person_with("1 NAME A\n" + at_depth(2, c) + "0 @N1@ NOTE Shared\n");
        // Ensures the comparison below is not between two empty lists.
        ASSERT_FALSE(own.person().notes.empty()) << c;
        EXPECT_EQ(without_name_mark(names.person()), without_name_mark(own.person())) << c;
        EXPECT_EQ(names.file.warnings, own.file.warnings) << c;
        // None of these lines is tallied as an unsupported tag, whether under the person or under
        // the name.
        EXPECT_EQ(names.file.warnings, std::vector<std::string>{}) << c;
    }
}

// The lines under a NAME that the reader leaves unread are tallied, at any depth, so that the
// preview says the original holds more; pieces of the name that the name already holds are not.
TEST(GedcomReader, LinesUnderANameLeftUnreadAreTallied) {
    const auto tallied = [](int count, std::string_view tag) {
        return std::to_string(count) + " unsupported NAME:" + std::string(tag) +
               " tag(s) retained in the original file";
    };
    struct Case {
        std::string lines;
        std::vector<std::string> warnings;
    };
    // A piece is not tallied when its words are already in the name: "Maria,Anna", the nickname
    // Anna, or an empty NPFX. Ann against Anna, or Berg-Lind against Berg, differ and are tallied.
    // Any line under a TYPE or NPFX is tallied, even at level 3, but lines under a name's SOUR or
    // NOTE are not. The tallies come out in byte order of their tags, as CONT, TYPE, _MARNM shows.
    const Case cases[] = {
        {"1 NAME Anna Maria /van Berg/ Jr.\n2 GIVN Anna Maria\n2 SPFX van\n2 SURN Berg\n2 NSFX Jr.\n", {}},
        {"1 NAME Anna Maria /Berg/\n2 GIVN Maria,Anna\n2 NICK Anna\n2 NPFX\n", {}},
        {"1 NAME Anna /Berg/\n2 NOTE n\n2 GIVN Anna\n2 NOTE m\n3 CONC o\n2 SURN Berg\n", {}},
        {"1 NAME Anna /Berg/\n2 GIVN Ann\n2 SURN Berg-Lind\n2 NPFX Dr.\n2 NICK Inga\n",
         {tallied(1, "GIVN"), tallied(1, "NICK"), tallied(1, "NPFX"), tallied(1, "SURN")}},
        {"1 NAME //\n2 GIVN Anna\n2 SURN Berg\n",
         {tallied(1, "GIVN"), tallied(1, "SURN"), "Some people have no name and will appear as Unknown person."}},
        {"1 NAME Anna /Berg/\n2 TYPE birth\n1 NAME Anna /Lind/\n2 TYPE married\n2 _MARNM Lind\n2 CONT x\n",
         {tallied(1, "CONT"), tallied(2, "TYPE"), tallied(1, "_MARNM")}},
        // The lines under a name's source or note are theirs, not the name's.
        {"1 NAME A\n2 SOUR @S1@\n3 PAGE folio 12\n3 DATA\n4 TEXT t\n2 NOTE n\n3 CONC m\n3 SOUR @S2@\n", {}},
        {"1 NAME A\n2 SOUR @S1@\n3 PAGE 12\n2 TYPE aka\n3 PAGE 13\n", {tallied(1, "PAGE"), tallied(1, "TYPE")}},
        {"1 NAME A\n2 NOTE n\n3 SOUR @S2@\n2 NPFX Dr.\n3 SOUR @S2@\n", {tallied(1, "NPFX"), tallied(1, "SOUR")}},
        // A piece repeats the name when its words do once white space is read as in the NAME
        // line, where a no-break space is a space too.
        {"1 NAME \u0639\u0628\u062F\u00A0\u0627\u0644\u0644\u0647 //\n2 GIVN \u0639\u0628\u062F\u00A0\u0627\u0644\u0644\u0647\n",
         {}},
        {"1 NAME Anna\u00A0Maria /Berg/\n2 GIVN Anna Maria\n2 SURN \u00A0Berg\u202F\n", {}},
        {"1 NAME Anna Maria /van Berg/\n2 GIVN Anna\u00A0\u2003Maria\n2 SPFX van\u00A0\n2 NSFX \u00A0\n", {}},
        {"1 NAME Anna /Berg/\n2 GIVN Anna\u00A0Maria\n2 SURN Berg\u00A0Lind\n",
         {tallied(1, "GIVN"), tallied(1, "SURN")}},
        {"1 NAME Anna Maria /Berg/\n2 GIVN Anna\u00A0Mari\n", {tallied(1, "GIVN")}},
        {"1 NAME A\n2 OBJE\n3 FILE a.jpg\n2 PEDI adopted\n",
         {tallied(1, "FILE"), tallied(1, "OBJE"), tallied(1, "PEDI")}},
        // Only what stands under the name: a level-1 line ends it, as an event ends at the name.
        {"1 NAME A\n1 SEX F\n2 GIVN B\n", {}},
        {"1 BIRT\n2 DATE 1900\n1 NAME A\n2 PLAC Oslo\n", {tallied(1, "PLAC")}},
    };
    // Only the warnings are compared; the reader's other output is checked in other tests.
    for (const Case& c : cases) EXPECT_EQ(person_with(c.lines).file.warnings, c.warnings) << c.lines;
}

TEST(GedcomReader, AdoptiveFamilies) {
    struct Case {
        std::string lines;
        Texts families;
    };
    // PEDI matches "adopted" in any case, but not with a trailing space. A FAMC under BIRT, or a
    // PEDI after a level-1 line, does not mark adoption. In the last case @F2@ is named twice and
    // the list comes out as @F1@, @F2@, each named once.
    const Case cases[] = {
        {"1 ADOP\n2 FAMC @F1@\n", {"@F1@"}},
        {"1 FAMC @F2@\n2 PEDI ADOPTED\n", {"@F2@"}},
        {"1 FAMC @F2@\n2 PEDI adopted\n", {"@F2@"}},
        {"1 FAMC @F2@\n2 PEDI ADOPTED \n", {}},
        {"1 FAMC @F2@\n2 PEDI birth\n", {}},
        {"1 BIRT\n2 FAMC @F3@\n", {}},
        {"1 FAMC @F2@\n1 SEX M\n2 PEDI adopted\n", {}},
        {"1 FAMC @F2@\n2 PEDI adopted\n1 ADOP\n2 FAMC @F2@\n2 FAMC @F1@\n", {"@F1@", "@F2@"}},
    };
    for (const Case& c : cases) {
        const OnePerson one = person_with(c.lines);
        EXPECT_EQ(one.person().adoptive_families, c.families) << c.lines;
        // is_adopted_in must agree with the list for each family in it.
        for (std::string_view family : c.families) EXPECT_TRUE(one.person().is_adopted_in(family));
    }
}

TEST(GedcomReader, MediaEntries) {
    // A FILE with a level-2 TITL keeps its title; a level-1 TITL in an OBJE record sets the
    // object's title. The second @O1@ record replaces the title but keeps the file. _PHOTO reads
    // like OBJE, and its own TITL wins over the record's. @O9@ has no record, so it stays empty. A
    // DATE under OBJE makes no event.
    const ParsedGedcom file = parsed(
        "0 @I1@ INDI\n"
        "1 OBJE @O1@\n"
        "1 OBJE\n2 FILE b.jpg\n3 FORM jpg\n3 TITL Beach\n2 DATE 1900\n"
        "1 _PHOTO @O1@\n2 TITL Own title\n"
        "1 OBJE @O9@\n"
        "1 OBJE @O2@\n"
        "0 @O1@ OBJE\n1 FILE a.jpg\n2 TITL ignored\n1 TITL Portrait\n"
        "0 @O2@ OBJE\n1 TITL Only a title\n"
        "0 @O1@ OBJE\n1 TITL Second record\n");
    const auto& media = file.people.at(0).media;
    ASSERT_EQ(media.size(), 5u);
    const auto entry = [](const GedcomMedia& m) {
        return std::string(m.file) + "|" + std::string(m.title) + "|" + (m.object ? std::string(*m.object) : "-");
    };
    EXPECT_EQ(entry(media[0]), "a.jpg|Second record|@O1@");
    EXPECT_EQ(entry(media[1]), "b.jpg|Beach|-");
    EXPECT_EQ(entry(media[2]), "a.jpg|Own title|@O1@");
    EXPECT_EQ(entry(media[3]), "||@O9@");
    EXPECT_EQ(entry(media[4]), "|Only a title|@O2@");  // an object without a file still gives its title
    EXPECT_TRUE(file.people[0].events.empty());
    ASSERT_EQ(file.media_objects.size(), 2u);
    EXPECT_EQ(file.media_objects.at("@O1@").file, "a.jpg");
    // The record itself has no object reference; only the entries that point at it have one.
    EXPECT_FALSE(file.media_objects.at("@O1@").object);
}

TEST(GedcomReader, FamiliesHandTheirNotesAndFactsToTheSpouses) {
    // @F1@ adds a NOTE, a SOUR and _SREL Married to its notes, and MARR, DIV, ENGA and EVEN to its
    // events. The UNKN under MARR and the _UID add nothing. @F2@ has one person as both spouses.
    // @F3@ names a husband with no record, so no person receives its notes or events.
    const ParsedGedcom file = parsed(
        "0 @I1@ INDI\n1 NAME Husband\n1 BIRT\n2 DATE 1870\n"
        "0 @I2@ INDI\n1 NAME Wife\n"
        "0 @I3@ INDI\n1 NAME Child\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I3@\n"
        "1 MARR Y\n2 DATE 1900\n2 NOTE In church\n3 CONT at noon\n2 UNKN x\n"
        "1 NOTE Met in Paris\n2 CONC  in spring\n"
        "1 SOUR @S1@\n1 _SREL Married\n1 DIV\n1 ENGA Y\n1 EVEN Y\n1 _UID 1\n"
        "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I3@\n1 _SREL Partners\n1 NOTE @N1@\n"
        "0 @F3@ FAM\n1 HUSB @I9@\n1 NOTE @N1@\n1 MARR\n");
    ASSERT_EQ(file.families.size(), 3u);
    const GedcomFamily& family = file.families[0];
    // A repeated CHIL line is kept as given, not merged.
    EXPECT_EQ(family.children, (Texts{"@I3@", "@I3@"}));
    EXPECT_EQ(family.relationship, "Married");
    EXPECT_EQ(family.notes,
              (Texts{"Met in Paris in spring", "GEDCOM source reference: @S1@", "Relationship: Married"}));
    const std::vector<std::string> family_events{"marriage|1900||In church\nat noon|-", "divorce||||-",
                                                 "engagement||||-", "other||||-"};
    EXPECT_EQ(describe(family.events), family_events);

    const Texts handed{"Family note: Met in Paris in spring", "Family note: GEDCOM source reference: @S1@",
                       "Family note: Relationship: Married"};
    EXPECT_EQ(person_of(file, "@I1@").notes, handed);
    EXPECT_EQ(person_of(file, "@I2@").notes, handed);
    // The spouses receive copies of the family's events after their own, and the child receives
    // none.
    std::vector<std::string> husband_events{"birth|1870|||-"};
    husband_events.insert(husband_events.end(), family_events.begin(), family_events.end());
    EXPECT_EQ(describe(person_of(file, "@I1@").events), husband_events);
    EXPECT_EQ(describe(person_of(file, "@I2@").events), family_events);

    // One person as both spouses gets one copy; a couple not simply married keeps a fact of it.
    EXPECT_EQ(describe(person_of(file, "@I3@").events), std::vector<std::string>{"other|||Relationship: Partners|-"});
    EXPECT_EQ(person_of(file, "@I3@").notes,
              (Texts{"Family note: Relationship: Partners", "Family note: Unresolved GEDCOM note reference: @N1@"}));
}

TEST(GedcomReader, CoupleRelationships) {
    // `married`: what the import's couple link reads; a blank text keeps no fact, yet is not
    // "married" there.
    struct Case {
        std::string value;
        std::size_t events;
        bool married;
    };
    const Case cases[] = {
        {"Married", 0, true}, {"MARRIED", 0, true},  {"married ", 1, false}, {" \t", 0, false},
        {"", 0, true},        {"Unknown", 1, false}, {"marrieD", 0, true},   {"m\xC3\xA4rried", 1, false}};
    for (const Case& c : cases) {
        const ParsedGedcom file = parsed("0 @I1@ INDI\n0 @F1@ FAM\n1 _SREL " + c.value + "\n");
        ASSERT_EQ(file.families.size(), 1u);
        EXPECT_EQ(file.families[0].events.size(), c.events) << '"' << c.value << '"';
        // The value is kept as written, spaces included, whatever it is judged to be.
        EXPECT_EQ(file.families[0].relationship, c.value);
        EXPECT_EQ(file.families[0].relationship_is_married(), c.married) << '"' << c.value << '"';
    }
}

TEST(GedcomReader, SpousesAreNamedByTheLastHusbandAndWifeLines) {
    const ParsedGedcom file = parsed("0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 WIFE\n");
    // Of two HUSB lines the last wins; an empty WIFE line gives an empty value rather than none.
    EXPECT_EQ(file.families.at(0).husband, std::optional<std::string_view>("@I2@"));
    EXPECT_EQ(file.families.at(0).wife, std::optional<std::string_view>(""));
    EXPECT_TRUE(file.families.at(0).children.empty());
}

TEST(GedcomReader, SourcesRepositoriesAndSharedNotes) {
    // CONC and CONT join the TITL lines. For @S2@, ABBR replaces the title, and a level-3 CONT
    // still continues it. The AUTH lines add nothing. The second @S3@ has no TITL and leaves the
    // title empty. A SOUR without an xref is dropped. The REPO NAME ignores its CONC, while a
    // shared note takes CONC and CONT at any depth but not PAGE.
    const ParsedGedcom file = parsed(
        "0 @I1@ INDI\n"
        "0 @S1@ SOUR\n1 TITL Parish\n2 CONC  book\n2 CONT vol 2\n1 REPO @R1@\n"
        "0 @S2@ SOUR\n1 TITL A\n1 AUTH x\n2 CONC y\n1 ABBR Short\n3 CONT z\n"
        "0 @S3@ SOUR\n1 TITL Old\n"
        "0 @S3@ SOUR\n1 NOTE nothing\n"
        "0 SOUR\n1 TITL without id\n"
        "0 @R1@ REPO\n1 NAME Archive\n2 CONC s\n"
        "0 @R2@ REPO\n"
        "0 @N1@ NOTE Line\n1 CONC  one\n2 CONT two\n3 PAGE x\n"
        "0 @N2@ NOTE\n");
    EXPECT_EQ(file.source_titles, (GedcomTextMap{{"@S1@", "Parish book\nvol 2"}, {"@S2@", "Short\nz"}, {"@S3@", ""}}));
    EXPECT_EQ(file.source_repositories, (GedcomTextMap{{"@S1@", "@R1@"}}));
    EXPECT_EQ(file.repository_names, (GedcomTextMap{{"@R1@", "Archive"}, {"@R2@", ""}}));
    EXPECT_EQ(file.shared_notes, (GedcomTextMap{{"@N1@", "Line one\ntwo"}, {"@N2@", ""}}));
}

TEST(GedcomReader, DeclaredCharacterSet) {
    struct Case {
        std::string head;
        std::string_view encoding;
        std::vector<std::string> warnings;
    };
    // UTF-8 and UNICODE give no warning; other values do, and the match is exact, so "utf-8"
    // warns. With two CHAR lines, each one warns and the last sets the encoding, trailing space
    // included. A level-2 CHAR is not read as a declaration.
    const Case cases[] = {
        {"", "", {}},
        {"1 CHAR UTF-8\n", "UTF-8", {}},
        {"1 CHAR UNICODE\n", "UNICODE", {}},
        {"1 CHAR ANSEL\n", "ANSEL", {"Declared encoding ANSEL; non-UTF-8 characters need review."}},
        {"1 CHAR utf-8\n1 CHAR UTF-8 \n",
         "UTF-8 ",
         {"Declared encoding utf-8; non-UTF-8 characters need review.",
          "Declared encoding UTF-8 ; non-UTF-8 characters need review."}},
        {"2 CHAR ANSEL\n", "", {}},
    };
    for (const Case& c : cases) {
        const Result<ParsedGedcom> file = parse_text("0 HEAD\n" + c.head + "0 @I1@ INDI\n1 NAME A\n0 TRLR\n");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->encoding, c.encoding) << c.head;
        EXPECT_EQ(file->warnings, c.warnings) << c.head;
    }
    // A CHAR line anywhere counts, even under a person (where it is also an unsupported tag).
    const ParsedGedcom late = parsed("0 @I1@ INDI\n1 NAME A\n1 CHAR ASCII\n");
    EXPECT_EQ(late.encoding, "ASCII");
    EXPECT_EQ(late.warnings,
              (std::vector<std::string>{"Declared encoding ASCII; non-UTF-8 characters need review.",
                                        "1 unsupported INDI:CHAR tag(s) retained in the original file"}));
}

TEST(GedcomReader, NoteResolution) {
    GedcomTextStore store("");
    const GedcomTextMap notes{{"@N1@", "Shared"}};
    std::uint64_t unresolved = 0;
    // A known reference resolves to the shared note's text. Plain text, even empty text, is
    // returned unchanged and is not counted.
    EXPECT_EQ(resolve_gedcom_note_reference("@N1@", notes, unresolved, store), "Shared");
    EXPECT_EQ(resolve_gedcom_note_reference("plain", notes, unresolved, store), "plain");
    EXPECT_EQ(resolve_gedcom_note_reference("", notes, unresolved, store), "");
    EXPECT_EQ(unresolved, 0u);
    EXPECT_EQ(resolve_gedcom_note_reference("@N2@", notes, unresolved, store),
              "Unresolved GEDCOM note reference: @N2@");
    EXPECT_EQ(resolve_gedcom_note_reference("@N2@", notes, unresolved, store),
              "Unresolved GEDCOM note reference: @N2@");
    // The counter goes up on every call with an unresolved reference, not once per identifier: two
    // calls with @N2@ give 2.
    EXPECT_EQ(unresolved, 2u);
}
