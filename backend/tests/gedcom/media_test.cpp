// Finding the file behind a media reference, beside a plain GEDCOM or in its ZIP archive.

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support.h"

using namespace brevanty;
using namespace brevanty::gedcom_test;

namespace {

namespace fs = std::filesystem;

// "bytes:<content>", "nothing" or "message:<text>".
std::string outcome(const Result<std::optional<std::string>>& found) {
    if (!found) return "message:" + found.error().message;
    return *found ? "bytes:" + **found : "nothing";
}

std::string look_up(const std::string& gedcom_path, std::string_view reference) {
    const std::string result = outcome(load_gedcom_media_file(gedcom_path, reference));
    GedcomMediaSource source(gedcom_path);
    EXPECT_EQ(source.resolves(reference), result.starts_with("bytes:")) << reference;
    return result;
}

struct Case {
    const char* reference;
    const char* outcome;
};

}  // namespace

TEST(GedcomMedia, ReferencesBesideAPlainGedcom) {
    TempDir dir;
    const std::string gedcom_path = dir.write("tree/family.ged", "0 HEAD\n0 TRLR\n");
    dir.write("tree/a.jpg", "A");
    dir.write("tree/photos/b.jpg", "B");
    dir.write("outside.jpg", "secret");
    const Case cases[] = {
        {"a.jpg", "bytes:A"},
        {"./a.jpg", "bytes:A"},
        {"photos/b.jpg", "bytes:B"},
        {"photos\\b.jpg", "bytes:B"},
        {"photos/./b.jpg", "bytes:B"},
        {"photos//b.jpg", "bytes:B"},
        {"http://example.org/a.jpg", "nothing"},
        {"file://a.jpg", "nothing"},
        {"../outside.jpg", "nothing"},
        {"..\\outside.jpg", "nothing"},
        {"photos/../a.jpg", "nothing"},
        {"C:\\photos\\b.jpg", "nothing"},
        {"C:a.jpg", "nothing"},
        {"c:/a.jpg", "nothing"},
        {"/a.jpg", "nothing"},
        {"\\\\server\\share\\a.jpg", "nothing"},
        {"missing.jpg", "nothing"},
        {"photos", "nothing"},
        {".", "nothing"},
        {"", "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(look_up(gedcom_path, c.reference), c.outcome) << c.reference;
    // A reference holding a NUL byte names no file: it is not cut short at the NUL.
    EXPECT_EQ(look_up(gedcom_path, std::string_view("a.jpg\0x", 7)), "nothing");
}

TEST(GedcomMedia, LinksCountOnlyWhileTheyStayInsideTheFolder) {
    TempDir dir;
    const std::string gedcom_path = dir.write("tree/family.ged", "0 HEAD\n0 TRLR\n");
    dir.write("tree/photos/inside.jpg", "inside");
    dir.write("elsewhere/secret.jpg", "secret");
    fs::create_symlink(dir.path() / "elsewhere/secret.jpg", dir.path() / "tree/leak.jpg");
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "tree/away");
    fs::create_symlink("photos/inside.jpg", dir.path() / "tree/alias.jpg");
    fs::create_symlink(dir.path() / "tree/photos", dir.path() / "tree/album");
    ASSERT_EQ(::mkfifo(dir.file("tree/pipe.jpg").c_str(), 0600), 0);
    const Case cases[] = {
        {"leak.jpg", "nothing"},
        {"away/secret.jpg", "nothing"},
        {"alias.jpg", "bytes:inside"},
        {"album/inside.jpg", "bytes:inside"},
        {"pipe.jpg", "nothing"},  // no regular file: never opened for reading, so never waited on
    };
    for (const Case& c : cases) EXPECT_EQ(look_up(gedcom_path, c.reference), c.outcome) << c.reference;

    // The GEDCOM's own folder may be reached through a link: its canonical form is the folder.
    fs::create_symlink(dir.path() / "tree", dir.path() / "shortcut");
    EXPECT_EQ(look_up(dir.file("shortcut/family.ged"), "photos/inside.jpg"), "bytes:inside");
}

TEST(GedcomMedia, GedcomPathWithoutAFolder) {
    // A bare file name has an empty folder, which cannot be made canonical.
    EXPECT_EQ(look_up("family.ged", "a.jpg"), "message:No such file or directory");
    EXPECT_EQ(look_up("/", "a.jpg"), "nothing");
    EXPECT_EQ(look_up("family.ged", "../a.jpg"), "nothing");  // refused before any file is touched
}

TEST(GedcomMedia, EntriesOfTheSameArchive) {
    TempDir dir;
    const std::string archive = dir.file("family.zip");
    write_zip(archive, {{"tree.ged", "0 HEAD\n0 TRLR\n"},
                        {"photos/", "", true},
                        {"photos/a.jpg", "A"},
                        {"photos\\b.jpg", "B"},
                        {"Photos/c.jpg", "C"},
                        {"d.jpg", "D"},
                        {"x/y.jpg", "first"},
                        {"x\\y.jpg", "second"}});
    const Case cases[] = {
        {"photos/a.jpg", "bytes:A"},
        {"photos\\a.jpg", "bytes:A"},
        {"photos/b.jpg", "bytes:B"},
        {"photos/c.jpg", "nothing"},
        {"Photos/c.jpg", "bytes:C"},
        {"d.jpg", "bytes:D"},
        {"x\\y.jpg", "bytes:first"},
        {"./d.jpg", "nothing"},
        {"photos/", "nothing"},
        {"../d.jpg", "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(look_up(archive, c.reference), c.outcome) << c.reference;

    // An entry that cannot be opened ends every search that reaches it.
    const std::string locked = dir.file("locked.zip");
    write_zip(locked, {{"a.jpg", "A"}, {"e.jpg", "E", false, true}, {"z.jpg", "Z"}});
    const Case locked_cases[] = {
        {"a.jpg", "bytes:A"},
        {"e.jpg", "message:No password provided"},
        {"z.jpg", "message:No password provided"},
        {"missing.jpg", "message:No password provided"},
        {"../a.jpg", "nothing"},
    };
    for (const Case& c : locked_cases) EXPECT_EQ(look_up(locked, c.reference), c.outcome) << c.reference;

    EXPECT_EQ(look_up(dir.file("absent.zip"), "d.jpg"), "message:No such file or directory");
    EXPECT_EQ(look_up(dir.write("broken.zip", "not an archive"), "d.jpg"), "message:Not a zip archive");
}

TEST(GedcomMedia, OneSourceAnswersManyReferences) {
    TempDir dir;
    const std::string archive = dir.file("family.zip");
    write_zip(archive, {{"tree.ged", "x"}, {"a.jpg", "A"}, {"b.jpg", "B"}});
    GedcomMediaSource source(archive);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(outcome(source.load("a.jpg")), "bytes:A");
        EXPECT_EQ(outcome(source.load("b.jpg")), "bytes:B");
        EXPECT_EQ(outcome(source.load("c.jpg")), "nothing");
        EXPECT_TRUE(source.resolves("b.jpg"));
    }
}
