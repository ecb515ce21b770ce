// Finding the file behind a media reference, beside a plain GEDCOM or in its ZIP archive.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support.h"

using namespace brevanty;
using namespace brevanty::gedcom_test;

namespace {

namespace fs = std::filesystem;

// "bytes:<content>", "nothing" or "message:<text>".
std::string outcome(const Result<std::optional<std::string>>& found) {
    // An error wins over everything else, and only a successful result is checked for holding a
    // value, so a file that is found but empty reads as "bytes:" with nothing after it.
    if (!found) return "message:" + found.error().message;
    return *found ? "bytes:" + **found : "nothing";
}

// Each reference goes through both entry points: the one-off load, and a fresh GedcomMediaSource's
// resolves(). resolves() must be true exactly when the load produced bytes, so "nothing" and every
// "message:" outcome both require it to be false.
std::string look_up(const std::string& gedcom_path, std::string_view reference) {
    const std::string result = outcome(load_gedcom_media_file(gedcom_path, reference));
    GedcomMediaSource source(gedcom_path);
    EXPECT_EQ(source.resolves(reference), result.starts_with("bytes:")) << reference;
    return result;
}

// A media reference and the string that outcome() must produce for it.
struct Case {
    const char* reference;
    const char* outcome;
};

// Rewrites the uncompressed size that the archive's central directory records for one entry;
// a size past 32 bits goes into a ZIP64 extra field, as a real large entry's would.
void claim_entry_size(const std::string& path, std::string_view name, std::uint64_t size) {
    std::string bytes = read_file(path);
    // ZIP stores its integers little-endian, so the low byte comes first: the bytes 0x2E 0x00 read
    // as 46.
    auto u16 = [&](std::size_t at) {
        return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | std::uint32_t(u16(at + 2)) << 16); };
    // Overwrites `width` bytes at `at`, low byte first, without growing the string, so the field
    // must already lie inside `out`.
    auto put = [](std::string& out, std::size_t at, std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out[at + i] = char(value >> (8 * i) & 0xFF);
    };
    // The end-of-central-directory record lies near the archive's end, so it is searched from the
    // back. Its offset 16 holds where the central directory starts, and its offset 12 holds the
    // directory's length.
    const std::size_t end = bytes.rfind(std::string_view("PK\5\6", 4));
    const std::size_t directory = u32(end + 16);
    std::string rewritten;
    // Each central directory record has 46 fixed bytes followed by its name, extra field and
    // comment. Their lengths sit at offsets 28, 30 and 32, and offset 24 holds the entry's
    // uncompressed size.
    for (std::size_t at = directory; at < end;) {
        const std::size_t name_length = u16(at + 28), extra_length = u16(at + 30), comment_length = u16(at + 32);
        std::string record = bytes.substr(at, 46 + name_length + extra_length + comment_length);
        if (std::string_view(record).substr(46, name_length) == name) {
            // 0xFFFFFFFF in the 4-byte field tells a reader to take the size from the ZIP64 field
            // instead. So 0xFFFFFFF0 is written directly, while 1<<39 goes into the ZIP64 field.
            if (size < 0xFFFFFFFF) {
                put(record, 24, size, 4);
            } else {
                put(record, 24, 0xFFFFFFFF, 4);
                // The ZIP64 field is a 2-byte id and a 2-byte data length of 8, then the 8-byte
                // size, 12 bytes in all. It goes after the existing extras and before the comment,
                // and the record's extra length grows by 12.
                std::string zip64(12, '\0');
                put(zip64, 0, 1, 2);  // the ZIP64 extra field's id
                put(zip64, 2, 8, 2);
                put(zip64, 4, size, 8);
                record.insert(46 + name_length + extra_length, zip64);
                put(record, 30, extra_length + zip64.size(), 2);
            }
        }
        rewritten += record;
        // The walk advances by the record's original length, because `record` may have grown by
        // the inserted ZIP64 field. Only the central directory is changed; local headers keep
        // their sizes.
        at += 46 + name_length + extra_length + comment_length;
    }
    // Bytes before the directory are unchanged, so its start offset stays valid. Only its length,
    // at offset 12 of the end record, must grow to cover any added ZIP64 fields.
    std::string tail = bytes.substr(end);
    put(tail, 12, rewritten.size(), 4);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, directory) << rewritten << tail;
}

}  // namespace

// References are resolved against the GEDCOM's own folder, with backslashes treated as separators
// and "." and empty components dropped. Any ".." component gives nothing, even one that would land
// back inside the folder, as do URLs, drive letters, rooted and UNC paths, folders and missing
// files. None of these is an error.
TEST(GedcomMedia, ReferencesBesideAPlainGedcom) {
    TempDir dir;
    const std::string gedcom_path = dir.write("tree/family.ged", "0 HEAD\n0 TRLR\n");
    dir.write("tree/a.jpg", "A");
    dir.write("tree/photos/b.jpg", "B");
    // This file sits one level above the GEDCOM's folder, so the ".." cases would reach it if they
    // were allowed.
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

// Links are followed, but only a target that stays under the GEDCOM's folder counts. leak.jpg and
// away point elsewhere, while the relative alias.jpg and the album folder link point back inside.
TEST(GedcomMedia, LinksCountOnlyWhileTheyStayInsideTheFolder) {
    TempDir dir;
    const std::string gedcom_path = dir.write("tree/family.ged", "0 HEAD\n0 TRLR\n");
    dir.write("tree/photos/inside.jpg", "inside");
    dir.write("elsewhere/secret.jpg", "secret");
    fs::create_symlink(dir.path() / "elsewhere/secret.jpg", dir.path() / "tree/leak.jpg");
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "tree/away");
    fs::create_symlink("photos/inside.jpg", dir.path() / "tree/alias.jpg");
    fs::create_symlink(dir.path() / "tree/photos", dir.path() / "tree/album");
    // Opening a named pipe for reading would block until some writer appears, so the file is
    // expected to be refused before it is opened.
    ASSERT_EQ(::mkfifo(dir.file("tree/pipe.jpg").c_str(), 0600), 0);
    const Case cases[] = {
        {"leak.jpg", "nothing"},       {"away/secret.jpg", "nothing"},
        {"alias.jpg", "bytes:inside"}, {"album/inside.jpg", "bytes:inside"},
        {"pipe.jpg", "nothing"},  // no regular file: never opened for reading, so never waited on
    };
    for (const Case& c : cases) EXPECT_EQ(look_up(gedcom_path, c.reference), c.outcome) << c.reference;

    // The GEDCOM's own folder may be reached through a link: its canonical form is the folder.
    fs::create_symlink(dir.path() / "tree", dir.path() / "shortcut");
    // The GEDCOM is reached through a link to its folder, and photos/inside.jpg is still found
    // beside it.
    EXPECT_EQ(look_up(dir.file("shortcut/family.ged"), "photos/inside.jpg"), "bytes:inside");
}

TEST(GedcomMedia, GedcomPathWithoutAFolder) {
    // A bare file name, as a script passes it, lies in the working folder; so do its media.
    TempDir dir;
    dir.write("family.ged", "0 HEAD\n0 TRLR\n");
    dir.write("a.jpg", "A");
    dir.write("photos/b.jpg", "B");
    // The working folder is process-wide, so it is put back afterwards. The EXPECT checks in
    // between do not return early, so the restore always runs.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const Case cases[] = {
        {"a.jpg", "bytes:A"}, {"photos/b.jpg", "bytes:B"}, {"missing.jpg", "nothing"}, {"../a.jpg", "nothing"}};
    for (const Case& c : cases) EXPECT_EQ(look_up("family.ged", c.reference), c.outcome) << c.reference;
    fs::current_path(before);
    // A GEDCOM path that is only the root gives nothing rather than an error.
    EXPECT_EQ(look_up("/", "a.jpg"), "nothing");
}

// Archive entries match by exact, case-sensitive name, with backslashes on either side read as
// slashes. When two entries then match, as x/y.jpg and x\y.jpg do, the earlier one wins. Unlike in
// a folder, "./" is not dropped, and a folder entry yields nothing.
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
        {"photos/a.jpg", "bytes:A"}, {"photos\\a.jpg", "bytes:A"}, {"photos/b.jpg", "bytes:B"},
        {"photos/c.jpg", "nothing"}, {"Photos/c.jpg", "bytes:C"},  {"d.jpg", "bytes:D"},
        {"x\\y.jpg", "bytes:first"}, {"./d.jpg", "nothing"},       {"photos/", "nothing"},
        {"../d.jpg", "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(look_up(archive, c.reference), c.outcome) << c.reference;

    // An entry that cannot be opened ends every search that reaches it.
    const std::string locked = dir.file("locked.zip");
    // The fourth field locks e.jpg behind a password, as the expected message shows.
    write_zip(locked, {{"a.jpg", "A"}, {"e.jpg", "E", false, true}, {"z.jpg", "Z"}});
    // Entries are searched in order. a.jpg is found before the locked entry is reached, but any
    // search that gets as far as e.jpg fails there. "../a.jpg" is refused before any entry is
    // read.
    const Case locked_cases[] = {
        {"a.jpg", "bytes:A"},
        {"e.jpg", "message:No password provided"},
        {"z.jpg", "message:No password provided"},
        {"missing.jpg", "message:No password provided"},
        {"../a.jpg", "nothing"},
    };
    for (const Case& c : locked_cases) EXPECT_EQ(look_up(locked, c.reference), c.outcome) << c.reference;

    // A missing or malformed archive is an error, whereas a missing file beside a plain GEDCOM is
    // simply nothing.
    EXPECT_EQ(look_up(dir.file("absent.zip"), "d.jpg"), "message:No such file or directory");
    EXPECT_EQ(look_up(dir.write("broken.zip", "not an archive"), "d.jpg"), "message:Not a zip archive");
}

// An archive may record any size for an entry. No room is taken for the claim (a claim of 512 GB
// once failed the import for want of memory): the entry is read until its bytes run out, where the
// reader finds that they do not match the claim.
TEST(GedcomMedia, AnEntryClaimingMoreThanItHoldsIsRefusedByTheReader) {
    TempDir dir;
    // The first claim fits the 4-byte field, just under its marker value. The other two, 512 GiB
    // and the largest signed 64-bit value, go into a ZIP64 field. The archive is rewritten on each
    // pass because the claim is patched into the file in place.
    for (const std::uint64_t claimed : {std::uint64_t{0xFFFFFFF0}, std::uint64_t{1} << 39, ~std::uint64_t{0} >> 1}) {
        const std::string archive = dir.file("claims.zip");
        write_zip(archive, {{"tree.ged", "0 HEAD\n0 TRLR\n"}, {"big.jpg", "JPEG bytes"}});
        claim_entry_size(archive, "big.jpg", claimed);
        EXPECT_EQ(look_up(archive, "big.jpg"), "message:Zip archive inconsistent") << claimed;
    }

    // The archive the fuzzer found: 577 bytes whose photo entry claims 3.6 GB.
    static constexpr char fuzzed[] =
        "\x50\x4b\x03\x04\x14\x00\x00\xfb\x08\x00\xb6\xab\x8d\x5d\x83\x16\xdc\x8c\x03\x00\x00\x00\x01\x00\x00\x00\x0a\x00\x00\x00\x72\x65"
        "\x61\x64\x6d\x65\x2e\x74\x78\x74\xab\x00\x00\x50\x4b\x03\x04\x14\x00\x00\x00\x08\x00\xb6\xab\x8d\x5d\x8c\xa1\x91\xb4\x82\x00\x00"
        "\x00\xaf\x00\x00\x00\x0f\x00\x00\x00\x54\x72\x65\x65\x2f\x46\x41\x4d\x49\x4c\x59\x2e\x47\x45\x44\x55\x8d\x4d\x0e\xc2\x20\x10\x46"
        "\xf7\x9c\x62\x2e\x60\x29\x5d\xb9\x2c\xb5\x34\x1d\x83\xad\x21\x78\x00\x4c\x4d\xc5\xc4\x81\x54\xee\x1f\x11\x57\xdd\x7e\x3f\xef\xd5"
        "\x30\x2a\xd9\x33\x01\xa7\x51\x1a\xb8\xd9\xe1\x70\x64\x35\xb4\x28\x5a\xc0\xa9\xc7\x5c\x4c\xf2\xa2\x40\x12\x01\xd7\x9e\x16\x9e\x93"
        "\xb9\x3b\x2b\xd6\xc0\x80\x5a\xc1\xfb\xb1\x78\xc7\x1d\x51\xf5\x8a\x6b\x0e\x2d\x5a\x0d\xd7\xb0\xa5\xcd\xf9\xf4\x23\xcd\x99\x54\x0e"
        "\xe2\x7f\x88\xcf\x90\xc2\x87\xdf\x43\x15\x69\x2d\xaa\x66\xaf\xea\xc2\xde\x54\x10\x79\x68\x8d\x36\xec\x0b\x50\x4b\x03\x04\x14\x00"
        "\x00\x00\x08\x00\xb6\xab\x8d\x5d\xee\xe8\x08\x00\x40\x60\x00\x00\x01\xd7\x9e\x16\x9e\x93\xb9\x3b\x2b\xd6\xc0\x80\x5a\x2f\x61\x6e"
        "\x6e\x2e\x6a\x70\x67\xfb\x7f\xe3\xdf\x83\xac\x82\xd4\x74\x00\x50\x4b\x03\x04\x14\x00\x00\x00\x08\x00\xb6\xab\x8d\x5d\xa5\xbe\xeb"
        "\x5b\x06\x00\x00\x00\x04\x00\x00\x00\x0d\x00\x00\x00\x70\x68\x6f\x74\x6f\x73\x2f\x62\x6f\x2e\x70\x6e\x20\x49\x4e\x44\x49\x07\x00"
        "\x50\x4b\x01\x02\x14\x03\x14\x00\x00\x00\x08\x00\xb6\xab\x8d\x5d\x83\x16\xdc\x8c\x03\x00\x00\x00\x01\x00\x00\x00\x0a\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00\x00\x72\x65\x61\x64\x6d\x65\x2e\x74\x78\x74\x50\x4b\x01\x02\x14\x03\x14\x00"
        "\x00\x00\x08\x00\xb6\xab\x8d\x5d\x8c\xa1\x91\xb4\x82\x00\x00\x00\x48\x00\x00\x00\x0f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x80\x01\x2b\x00\x00\x00\x54\x72\x65\x65\x2f\x46\x41\x4d\x49\x4c\x59\x2e\x47\x45\x44\x50\x4b\x01\x02\x14\x03\x14\x00\x00\x00\x08"
        "\x00\xb6\xab\x8d\x5d\x90\xec\x63\x01\x00\x60\x40\x00\x05\xdb\x6e\x00\x0d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\xda"
        "\x00\x00\x00\x6d\x65\x64\x69\x61\x2f\x61\x6e\x6e\x2e\x6a\x70\x67\x50\x4b\x01\x02\x14\x03\x14\x00\x00\x00\x08\x00\xa5\x8d\xb6\xbe"
        "\x5d\xeb\xab\x5b\x06\x00\x00\x00\x04\x00\x40\xd9\x0d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\x0f\x01\x00\x00\x70\x68"
        "\x6f\x74\x6f\x73\x2f\x62\x6f\x2e\x70\x6e\x67\x50\x4b\x05\x06\x00\x00\x00\x00\x04\x00\x04\x00\xeb\x00\x00\x00\x40\x01\x00\x00\x00"
        "\x00";
    // The length drops the NUL that the literal adds at its end, and the string_view keeps every
    // embedded zero byte.
    const std::string found = dir.write("fuzzed.zip", std::string_view(fuzzed, sizeof fuzzed - 1));
    // The entry's compressed bytes fail to inflate, and the message passed through is the
    // decompressor's own.
    EXPECT_EQ(look_up(found, "photos/bo.png"), "message:Zlib error: data error");
}

// Two rounds against one open source must give the same answers, so earlier loads, including a
// miss, leave nothing behind that changes later ones.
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
