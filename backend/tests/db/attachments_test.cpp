/*
 * Tests attaching a chosen file to a person, listing a person's attachments and building portrait
 * data URLs, all on a tree that TreeFixture sets up. The Attachments fixture adds one person, Ann,
 * and creates a folder for the user's own files outside the tree. Its helpers write files there,
 * insert attachment rows straight into the database and count the entries of the tree's media
 * folder. Tests that need exact stored values use add_row or add_image instead of
 * attach_person_media, so dates, content types and relative paths can be whatever an import left.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/base64.h"
#include "db/attachments.h"
#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using test_support::person_subject;

namespace {

// Reads in binary mode so the comparison covers every byte, embedded NULs and high bytes included.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next line reads it; an existing file is overwritten.
void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class Attachments : public test_support::TreeFixture {
protected:
    // The chosen folder must exist before any test runs, because chosen_file writes straight into
    // it and write_file does not report failure.
    void SetUp() override {
        TreeFixture::SetUp();
        ann_ = add_person("Ann");
        std::filesystem::create_directories(chosen());
    }

    // Where the user's own files lie, outside the tree.
    std::filesystem::path chosen() const { return data() / "chosen"; }
    // attach_person_media copies into this folder and the portrait reader reads from it; one test
    // removes it to make the copy fail.
    std::filesystem::path media() const { return tree_folder() / "media"; }

    std::filesystem::path chosen_file(std::string_view name, std::string_view bytes) {
        auto path = chosen() / name;
        write_file(path, bytes);
        return path;
    }

    // An empty person_id stands for Ann, so most tests pass only the path.
    Result<Attachment> attach(const std::string& path, std::string_view person_id = {}) {
        return attach_person_media(data(), tree_id(), person_id.empty() ? ann_.id : person_id, path);
    }

    // Tests use a count of zero to show that a refused or failed attach left no copy behind;
    // directory_iterator throws if the folder is missing.
    std::size_t media_files() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(media()), {}));
    }

    // An attachment row written as an import or an older version may have left it.
    void add_row(std::string_view id, std::string_view person_id, std::string_view name, std::string_view relative_path,
                 std::string_view content_type, std::string_view created_at) {
        // Writes through a plain INSERT on the fixture's connection, so no file is copied and no
        // change is logged; ASSERT_TRUE inside this void helper ends only the helper, not the
        // test.
        ASSERT_TRUE(open().execute(
            "INSERT INTO attachments(id,person_id,name,relative_path,content_type,created_at) VALUES(?1,?2,?3,?4,?5,?6)",
            id, person_id, name, relative_path, content_type, created_at));
    }

    // An image row of the person with its file in the media folder.
    void add_image(std::string_view id, std::string_view person_id, std::string_view bytes,
                   std::string_view content_type = "image/png",
                   std::string_view created_at = "2024-01-01T00:00:00+00:00", std::string_view name = "photo.png") {
        // The relative path is media/ followed by the id, the same form attach stores, and the
        // bytes go to media/<id> so the portrait reader finds them.
        add_row(id, person_id, name, "media/" + std::string(id), content_type, created_at);
        write_file(media() / id, bytes);
    }

    // A failed listing is a non-fatal failure that yields an empty list, so the calling test can
    // still compare and report.
    std::vector<Portrait> portraits(const std::vector<std::string>& ids) {
        auto listed = list_person_portraits(data(), tree_id(), ids);
        EXPECT_TRUE(listed) << error_of(listed);
        return listed.value_or(std::vector<Portrait>{});
    }

    Person ann_;
};

using attachments_add = Attachments;
using attachments_list = Attachments;
using attachments_portraits = Attachments;

}  // namespace

// Only the text after the last dot counts, so photo.jpg.txt is unknown and a name ending in a dot
// has an empty extension. A name with no dot is taken whole, so png maps to image/png. In the last
// case the two non-ASCII bytes are left as they are, so the extension matches no table entry.
TEST(attachments_content_type, ByTheLastExtensionInAsciiLowerCase) {
    struct Case {
        std::string_view name;
        std::string_view type;
    };
    for (const auto& c : std::vector<Case>{
             {"a.jpg", "image/jpeg"},
             {"PHOTO.JPG", "image/jpeg"},
             {"a.b.JPeG", "image/jpeg"},
             {"a.png", "image/png"},
             {"a.gif", "image/gif"},
             {"a.webp", "image/webp"},
             {"a.svg", "image/svg+xml"},
             {"scan.pdf", "application/pdf"},
             {"pdf", "application/pdf"},  // no dot: the whole name is the extension
             {"png", "image/png"},
             {"photo.", "application/octet-stream"},
             {"photo.jpg.txt", "application/octet-stream"},
             {"photo", "application/octet-stream"},
             {"", "application/octet-stream"},
             {"a.\xc3\x8dPG", "application/octet-stream"},  // only ASCII letters are lowered
         })
        EXPECT_EQ(content_type_for_file_name(c.name), c.type) << c.name;
}

// Each case is built to fail at one step only. The bad-path cases also carry a bad tree ID, which
// shows the file is judged before the tree. The photo cases with a bad tree show that a valid file
// passes on to the tree check. A directory, a missing file and a named pipe all read as not a
// local file; mkfifo gives a path that exists but is not a regular file.
TEST_F(attachments_add, FileChecksComeFirstThenTreeThenPerson) {
    auto photo = chosen_file("photo.jpg", "jpeg bytes").string();
    auto fifo = (chosen() / "pipe.jpg").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string tree;
        std::string person;
        std::string_view message;
    };
    for (const auto& c : std::vector<Case>{
             {"/", "bad", ann_.id, "Invalid file name"},
             {"", "bad", ann_.id, "Invalid file name"},
             {chosen().string() + "/..", "bad", ann_.id, "Invalid file name"},
             {chosen().string() + "/\xff.jpg", "bad", ann_.id, "Invalid file name"},
             {chosen().string(), tree_id(), ann_.id, "Select a local file"},
             {chosen().string() + "/missing.jpg", "bad", ann_.id, "Select a local file"},
             {fifo, tree_id(), ann_.id, "Select a local file"},
             {photo, "bad", ann_.id, "Invalid tree ID"},
             {photo, unknown_tree_id(), ann_.id, "Tree not found"},
             {photo, tree_id(), "nobody", "Query returned no rows"},
         })
        expect_refused([&] { return attach_person_media(data(), c.tree, c.person, c.path); }, c.message);
    // None of the refusals may leave a copy in the media folder.
    EXPECT_EQ(media_files(), 0u);
}

TEST_F(attachments_add, CopiesTheFileUnderItsIdAndLogsTheAttach) {
    // The length 9 is given explicitly because the literal holds a NUL: three high bytes, the NUL
    // and the five letters of photo; a copy that stopped at the NUL would fail the comparison.
    const std::string bytes("\xff\xd8\xff\0photo", 9);
    auto path = chosen_file("Holiday Photo.JPG", bytes);
    // The logged change must carry this summary, kind manual and Ann as its only subject, under
    // her name.
    auto attachment = expect_logged([&] { return attach(path.string()); }, "Attached media: Holiday Photo.JPG",
                                    "manual", std::vector<ChangeSubject>{person_subject(ann_.id, "Ann")})
                          .value();
    // The new id has 36 characters.
    EXPECT_EQ(attachment.id.size(), 36u);
    EXPECT_EQ(attachment.person_id, ann_.id);
    EXPECT_EQ(attachment.name, "Holiday Photo.JPG");
    // The stored file is named by the id, so the original file name survives only in the name
    // field.
    EXPECT_EQ(attachment.relative_path, "media/" + attachment.id);
    // The type comes from the upper-case .JPG extension.
    EXPECT_EQ(attachment.content_type, "image/jpeg");
    EXPECT_FALSE(attachment.created_at.empty());
    EXPECT_EQ(read_file(tree_folder() / attachment.relative_path), bytes);
    EXPECT_EQ(read_file(path), bytes);  // the chosen file stays
    // The listing holds exactly this attachment, equal in every field.
    EXPECT_EQ(list_person_attachments(data(), tree_id(), ann_.id).value(), std::vector<Attachment>{attachment});
}

// With the media folder gone the copy cannot be made, and the refusal carries the operating
// system's message instead of a fixed text.
TEST_F(attachments_add, MissingMediaFolderFailsWithTheSystemsText) {
    std::filesystem::remove(media());
    auto path = chosen_file("scan.pdf", "%PDF");
    expect_refused([&] { return attach(path.string()); }, "No such file or directory");
}

// The trigger aborts every insert into attachments, so the row fails after the copy step; a count
// of zero shows the copy does not stay behind.
TEST_F(attachments_add, FailedInsertDeletesTheCopy) {
    ASSERT_TRUE(open().execute_batch(
        "CREATE TRIGGER refuse BEFORE INSERT ON attachments BEGIN SELECT RAISE(ABORT,'refused by test'); END"));
    auto path = chosen_file("scan.pdf", "%PDF");
    expect_refused([&] { return attach(path.string()); }, "refused by test");
    EXPECT_EQ(media_files(), 0u);
}

// Rows sort by created_at ascending, with ties broken by id: a and b share a date and come out a,
// then b. The row with an empty date comes first because the empty string sorts lowest. Bob's row
// is left out, an unknown person yields an empty list rather than an error, and an unknown tree is
// refused.
TEST_F(attachments_list, OldestFirstThenById) {
    Person bob = add_person("Bob");
    add_row("c", ann_.id, "c.png", "media/c", "image/png", "2024-01-02T00:00:00+00:00");
    add_row("b", ann_.id, "b.png", "media/b", "image/png", "2024-01-01T00:00:00+00:00");
    add_row("a", ann_.id, "a.png", "media/a", "image/png", "2024-01-01T00:00:00+00:00");
    add_row("old", ann_.id, "old.png", "media/old", "", "");
    add_row("other", bob.id, "o.png", "media/other", "image/png", "");
    std::vector<std::string> ids;
    auto listed = list_person_attachments(data(), tree_id(), ann_.id).value();
    for (const auto& attachment : listed) ids.push_back(attachment.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"old", "a", "b", "c"}));
    EXPECT_TRUE(list_person_attachments(data(), tree_id(), "nobody").value().empty());
    EXPECT_EQ(error_of(list_person_attachments(data(), unknown_tree_id(), ann_.id)), "Tree not found");
}

// Ann's January GIF is older than her February PNG, so it wins. Bob's PDF is older still but is
// not an image, so his portrait is the PNG whose stored type is empty; the type then comes from
// the name FACE.PNG. The ids repeat Ann and include an unknown person, yet each known person
// appears once and the unknown one not at all.
TEST_F(attachments_portraits, FirstImageOfEachPersonAsADataUrl) {
    Person bob = add_person("Bob");
    add_image("a-gif", ann_.id, "GIF89a", "image/gif", "2024-01-01T00:00:00+00:00");
    add_image("b-later", ann_.id, "later", "image/png", "2024-02-01T00:00:00+00:00");
    add_row("b-pdf", bob.id, "scan.pdf", "media/b-pdf", "application/pdf", "2023-01-01T00:00:00+00:00");
    add_image("b-face", bob.id, "png!", "", "2024-01-01T00:00:00+00:00", "FACE.PNG");
    auto listed = portraits({ann_.id, bob.id, ann_.id, "nobody"});
    // Both lists are sorted by person id, so the comparison does not depend on the order the
    // listing returns.
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.person_id < b.person_id; });
    std::vector<Portrait> expected{{ann_.id, "a-gif", "data:image/gif;base64,R0lGODlh"},
                                   {bob.id, "b-face", "data:image/png;base64,cG5nIQ=="}};
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.person_id < b.person_id; });
    EXPECT_EQ(listed, expected);
    // The JSON form uses camelCase keys in the order personId, attachmentId, dataUrl.
    EXPECT_EQ(json::to_json(Portrait{"p", "a", "data:image/gif;base64,R0lGODlh"}),
              R"({"personId":"p","attachmentId":"a","dataUrl":"data:image/gif;base64,R0lGODlh"})");
}

// image/tiff is not in the file-name table, yet the stored type is used as it is.
TEST_F(attachments_portraits, ImageTypesOutsideTheTableKeepTheirOwnType) {
    add_image("tiff", ann_.id, "II*", "image/tiff");
    EXPECT_EQ(portraits({ann_.id}), (std::vector<Portrait>{{ann_.id, "tiff", "data:image/tiff;base64,SUkq"}}));
}

// limit holds exactly the largest accepted size. Ann's oldest image is one byte over, so she gets
// no portrait at all, even though a smaller, later image exists. Bob's image of exactly limit
// bytes is accepted.
TEST_F(attachments_portraits, SizeLimitIsInclusiveAndATooLargeFirstImageIsNotReplaced) {
    Person bob = add_person("Bob");
    const std::string limit(524288, 'x');
    add_image("big", ann_.id, limit + "x", "image/png", "2024-01-01T00:00:00+00:00");
    add_image("small", ann_.id, "tiny", "image/png", "2024-02-01T00:00:00+00:00");
    add_image("exact", bob.id, limit);
    auto listed = portraits({ann_.id, bob.id});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].attachment_id, "exact");
    EXPECT_EQ(listed[0].data_url, "data:image/png;base64," + base64_encode(limit));
}

// Each person has a single row pointing at one path. The reader skips a symlink to a file, a path
// through a symlinked directory, a path that steps back out with .., a file outside media, a
// missing file and a directory. Only the regular file in the real subfolder media/sub is read.
TEST_F(attachments_portraits, OnlyRegularFilesInsideTheMediaFolderAreRead) {
    struct Case {
        std::string_view person_name;
        std::string_view relative_path;
    };
    auto outside = chosen_file("outside.png", "outside");
    std::filesystem::create_symlink(outside, media() / "link");
    std::filesystem::create_directories(chosen() / "elsewhere");
    write_file(chosen() / "elsewhere" / "photo", "outside");
    std::filesystem::create_directory_symlink(chosen() / "elsewhere", media() / "linked-dir");
    std::filesystem::create_directories(media() / "sub");
    write_file(media() / "sub" / "photo", "inside");
    std::vector<std::string> ids;
    for (const auto& c : std::vector<Case>{
             {"link", "media/link"},
             {"linked dir", "media/linked-dir/photo"},
             {"parent", "media/../tree.sqlite"},
             {"outside media", "tree.sqlite"},
             {"missing", "media/missing"},
             {"folder", "media/sub"},
             {"nested", "media/sub/photo"},
         }) {
        Person person = add_person(std::string(c.person_name));
        // The row's id is the person's name, so the one portrait left can be traced to its case.
        add_row(person.name, person.id, "p.png", c.relative_path, "image/png", "");
        ids.push_back(person.id);
    }
    auto listed = portraits(ids);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].attachment_id, "nested");
    EXPECT_EQ(listed[0].data_url, "data:image/png;base64," + base64_encode("inside"));
}

// An empty id list yields no portraits, but the tree ID is still checked for form and for
// existence.
TEST_F(attachments_portraits, EmptyListStillChecksTheTree) {
    EXPECT_TRUE(portraits({}).empty());
    EXPECT_EQ(error_of(list_person_portraits(data(), "bad", {})), "Invalid tree ID");
    EXPECT_EQ(error_of(list_person_portraits(data(), unknown_tree_id(), {})), "Tree not found");
}
