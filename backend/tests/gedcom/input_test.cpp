// Loading a plain GEDCOM or the one inside a ZIP, and decoding its bytes.

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>
#include <zip.h>

#include "support.h"

using namespace brevanty;
using namespace brevanty::gedcom_test;

namespace {

const std::string too_large(gedcom_too_large_message);

// A file of the given size that takes no room on disk.
std::string sparse_file(const TempDir& dir, std::string_view name, off_t size) {
    const std::string path = dir.write(name, "");
    if (::truncate(path.c_str(), size) != 0) throw std::runtime_error("truncate failed");
    return path;
}

// Rewrites the uncompressed size recorded for the archive's only entry, in its local header
// and in the central directory.
void forge_recorded_size(const std::string& path, std::uint32_t size) {
    std::string bytes = read_file(path);
    std::memcpy(bytes.data() + 22, &size, 4);
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    std::memcpy(bytes.data() + central + 24, &size, 4);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(ZipDecision, ExtensionOfTheFinalComponent) {
    struct Case {
        const char* path;
        bool zip;
    };
    const Case cases[] = {
        {"family.zip", true},     {"family.ZIP", true}, {"/home/a/Family.Zip", true},
        {"archive.v2.zip", true}, {"..zip", true},      {"family.zip.ged", false},
        {"family", false},        {".zip", false},      {"dir.zip/family.ged", false},
        {"family.zipx", false},   {"family.zi", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_gedcom_zip_path(c.path), c.zip) << c.path;
}

TEST(ReadGedcomInput, PlainFileIsReadWhole) {
    TempDir dir;
    const std::string path = dir.write("tree.ged", "0 HEAD\n0 TRLR\n");
    EXPECT_EQ(read_gedcom_input(path), std::string("0 HEAD\n0 TRLR\n"));
}

TEST(ReadGedcomInput, MissingFileGivesTheSystemText) {
    TempDir dir;
    EXPECT_EQ(read_gedcom_input(dir.file("absent.ged")).error().message, "No such file or directory");
    EXPECT_EQ(read_gedcom_input(dir.file("absent.zip")).error().message, "No such file or directory");
}

TEST(ReadGedcomInput, FileOfNoExtensionOrAnotherIsPlain) {
    TempDir dir;
    EXPECT_EQ(read_gedcom_input(dir.write("family", "abc")), std::string("abc"));
    EXPECT_EQ(read_gedcom_input(dir.write("family.zip.ged", "def")), std::string("def"));
}

TEST(ReadGedcomInput, LimitIsExactlyOneHundredMillionBytes) {
    TempDir dir;
    auto at_limit = read_gedcom_input(sparse_file(dir, "limit.ged", 100'000'000));
    ASSERT_TRUE(at_limit) << at_limit.error().message;
    EXPECT_EQ(at_limit->size(), 100'000'000u);
    at_limit = {};
    EXPECT_EQ(read_gedcom_input(sparse_file(dir, "over.ged", 100'000'001)).error().message, too_large);
}

TEST(ReadGedcomInput, ADeviceIsRefusedBeforeAnyRead) {
    // An endless device would be read up to the limit: it is no file to import.
    EXPECT_EQ(read_gedcom_input("/dev/zero").error().message, "Select a local file");
    EXPECT_EQ(read_gedcom_input("/dev/zero.zip").error().message, "No such file or directory");
}

TEST(ReadGedcomInput, FirstGedcomEntryOfTheArchive) {
    TempDir dir;
    const std::string path = dir.file("family.ZIP");
    write_zip(path, {{"readme.txt", "hello"}, {"export/Family.GED", "first"}, {"other.ged", "second"}});
    EXPECT_EQ(read_gedcom_input(path), std::string("first"));
}

TEST(ReadGedcomInput, ArchiveRefusals) {
    TempDir dir;
    const std::string folders = dir.file("folders.zip");
    write_zip(folders, {{"photos.ged/", "", true}, {"notes.txt", "x"}});
    EXPECT_EQ(read_gedcom_input(folders).error().message, "ZIP contains no GEDCOM file");

    const std::string empty = dir.file("empty.zip");
    write_zip(empty, {{"readme.txt", "x"}});
    EXPECT_EQ(read_gedcom_input(empty).error().message, "ZIP contains no GEDCOM file");

    EXPECT_EQ(read_gedcom_input(dir.write("fake.zip", "0 HEAD\n0 TRLR\n")).error().message, "Not a zip archive");

    // An entry that cannot be opened ends the search even before a GEDCOM entry.
    const std::string locked = dir.file("locked.zip");
    write_zip(locked, {{"readme.txt", "secret", false, true}, {"tree.ged", "0 HEAD\n"}});
    EXPECT_EQ(read_gedcom_input(locked).error().message, "No password provided");
}

TEST(ReadGedcomInput, EntryRecordingMoreThanTheLimitIsNotRead) {
    TempDir dir;
    const std::string path = dir.file("big.zip");
    write_zip(path, {{"tree.ged", "0 HEAD\n0 TRLR\n"}});
    forge_recorded_size(path, 100'000'001);
    EXPECT_EQ(read_gedcom_input(path).error().message, too_large);
}

TEST(ReadGedcomInput, EntryYieldingMoreThanItsHeaderClaimsIsCapped) {
    TempDir dir;
    const std::string big = sparse_file(dir, "zeros.bin", 100'000'001);
    const std::string path = dir.file("lying.zip");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    ASSERT_GE(zip_file_add(archive, "tree.ged", zip_source_file(archive, big.c_str(), 0, -1), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
    forge_recorded_size(path, 14);
    EXPECT_EQ(read_gedcom_input(path).error().message, too_large);
}

TEST(DecodeGedcomText, EncodingsAndWarnings) {
    const std::string le(utf16le_warning), be(utf16be_warning), latin1(latin1_warning), ansel(ansel_warning),
        ansi(windows1252_warning), ibmpc(cp437_warning);
    struct Case {
        std::string bytes;
        std::string text;
        std::string warning;  // empty: none
    };
    const Case cases[] = {
        {"", "", ""},
        {"0 HEAD", "0 HEAD", ""},
        {"\xEF\xBB\xBF"
         "0 HEAD",
         "0 HEAD", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "0 HEAD",
         "0 HEAD", ""},
        {"0 HEAD\xEF\xBB\xBF", "0 HEAD\xEF\xBB\xBF", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9", ""},
        // One invalid byte turns the whole file into Latin-1, the correct e-acute included.
        {"caf\xC3\xA9 \xE9", "caf\xC3\x83\xC2\xA9 \xC3\xA9", latin1},
        // A UTF-8 mark in a file that is otherwise not UTF-8 stays.
        {"\xEF\xBB\xBF\xE9", "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9", latin1},
        {std::string("\xFF\xFE", 2), "", le},
        {std::string("\xFE\xFF", 2), "", be},
        {std::string("\xFF\xFE"
                     "A\0B\0C",
                     7),
         "AB", le},  // odd final byte dropped
        {std::string("\xFE\xFF\0A\0\xE9", 6), "A\xC3\xA9", be},
        {std::string("\xFF\xFE\xFF\xFE"
                     "A\0",
                     6),
         "\xEF\xBB\xBF"
         "A",
         le},                                                                  // a second mark stays
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", le},  // surrogate pair
        {std::string("\xFF\xFE\x3D\xD8"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A",
         le},  // unpaired high, then A
        {std::string("\xFF\xFE\x00\xDE"
                     "A\0",
                     6),
         "\xEF\xBF\xBD"
         "A",
         le},                                                      // lone low
        {std::string("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD", le},  // high at the end
        // Without a mark, a first "0" as one 16-bit unit tells the byte order.
        {std::string("0\0 \0H\0\xE9\0", 8), "0 H\xC3\xA9", le},
        {std::string("\0"
                     "0\0 \0\xE9\0",
                     7),
         "0 \xC3\xA9", be},  // odd final byte dropped
        {std::string("0\0", 2), "0", le},
        {std::string("0\0\0", 3), "0", le},
        {std::string("00\0", 3), std::string("00\0", 3), ""},
        // A declared legacy set is used only when the bytes are not UTF-8; the last level-1 CHAR line names it.
        {"1 CHAR ANSEL\n\xE2"
         "e\xA1\xE8"
         "o",
         "1 CHAR ANSEL\n\xC3\xA9\xC5\x81\xC3\xB6", ansel},
        {"1 CHAR ANSEL\r\xC3\xA9", "1 CHAR ANSEL\r\xC3\xA9", ""},
        {"1 CHAR ansel\n\xE3\xF2"
         "a",
         "1 CHAR ansel\n\xE1\xBA\xAD", ansel},                                  // two marks, composed in order
        {"1 CHAR ANSEL\n\xE5x\xE2", "1 CHAR ANSEL\nx\xCC\x84\xCC\x81", ansel},  // no composed form; a mark at the end
        {"1 CHAR ANSEL\n\xE2\r\n\x80\xB2", "1 CHAR ANSEL\n\xCC\x81\r\n\xEF\xBF\xBD\xC3\xB8", ansel},
        {"1 CHAR ANSI\n\x80\x93\x97\xE9", "1 CHAR ANSI\n\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x94\xC3\xA9", ansi},
        {"1 CHAR IBMPC\r\n\x82\x8F\x94", "1 CHAR IBMPC\r\n\xC3\xA9\xC3\x85\xC3\xB6", ibmpc},
        {"1 CHAR ANSEL\n1 CHAR ANSI\n\xE9", "1 CHAR ANSEL\n1 CHAR ANSI\n\xC3\xA9", ansi},
        {"1 CHAR ASCII\n\xE9", "1 CHAR ASCII\n\xC3\xA9", latin1},
        {"2 CHAR ANSEL\n\xE9", "2 CHAR ANSEL\n\xC3\xA9", latin1},
        // Valid UTF-8 stays UTF-8 whatever the file declares, its C1 controls included.
        {"1 CHAR cp1252\n\xC2\x93x\xC2\x94", "1 CHAR cp1252\n\xC2\x93x\xC2\x94", ""},
    };
    for (const Case& c : cases) {
        const DecodedGedcom decoded = decode_gedcom_text(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << testing::PrintToString(c.bytes);
        const std::vector<std::string> warnings =
            c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning};
        EXPECT_EQ(decoded.warnings, warnings) << testing::PrintToString(c.bytes);
    }
}

// Windows programs write code page 1252 under every label, and without one: its characters at
// 0x80-0x9F never become C1 controls, and the five bytes it leaves undefined stay as Latin-1
// reads them. Only the warning tells the labels apart.
TEST(DecodeGedcomText, CodePage1252UnderEveryLabel) {
    std::string high;
    for (int byte = 0x80; byte <= 0xA0; ++byte) high.push_back(static_cast<char>(byte));
    high += "\xE9\xFF";
    const std::string read_as =
        "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
        "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178"
        "\u00A0\u00E9\u00FF";
    const std::string ansi(windows1252_warning), latin1(latin1_warning);
    const struct {
        std::string head;
        std::string warning;
    } cases[] = {
        {"1 CHAR ANSI\n", ansi},          {"1 CHAR cp1252\n", ansi},
        {"1 CHAR CP1252\n", ansi},        {"1 CHAR WINDOWS-1252\n", ansi},
        {"1 CHAR Windows 1252 \n", ansi}, {"1 CHAR ISO-8859-1\n", latin1},
        {"1 CHAR cp1250\n", latin1},      {"", latin1},
    };
    for (const auto& c : cases) {
        const DecodedGedcom decoded = decode_gedcom_text(c.head + high);
        EXPECT_EQ(decoded.text, c.head + read_as) << c.head;
        EXPECT_EQ(decoded.warnings, std::vector<std::string>{c.warning}) << c.head;
    }
}

TEST(DecodeGedcomText, CodeUnitsByByteOrder) {
    EXPECT_EQ(decode_gedcom_utf16le(std::string("A\0\xE9\0\x3D", 5)), std::u16string(u"A\u00E9"));
    EXPECT_EQ(decode_gedcom_utf16be(std::string("\0A\xD8\x3D", 4)), std::u16string(u"A\xD83D"));
    EXPECT_EQ(decode_gedcom_utf16le(""), std::u16string());
}
