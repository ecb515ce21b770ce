#include "app/sealed_answer.h"

#include "core/json.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace brevanty::app;

namespace {

// Multi-byte UTF-8, a NUL and a page boundary: what is mapped must be the text byte for byte.
std::string sample_text() {
    std::string text = R"([{"name":"Åsa Lindqvist","place":"Göteborg"},)";
    // push_back adds the NUL, which appending a C string literal would stop at.
    text.push_back('\0');
    text += std::string(5000, 'x') + R"("Ḱ"])";
    return text;
}

std::string mapped_text(int fd, std::size_t size) {
    // A failed mapping is reported, and an empty string is returned so the caller's comparison
    // still runs.
    auto mapping = AnswerMapping::map(fd, size);
    EXPECT_TRUE(mapping) << mapping.error().message;
    if (!mapping) return {};
    // The bytes are copied out while the mapping is still alive.
    return std::string(static_cast<const char*>(mapping->data()), mapping->size());
}

brevanty::files::FileDescriptor memory_file_with(const std::string& text, int seals) {
    // MFD_ALLOW_SEALING is what lets F_ADD_SEALS succeed later; without it the file would refuse
    // every new seal.
    brevanty::files::FileDescriptor fd(::memfd_create("test-answer", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    EXPECT_EQ(::write(fd.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // Zero leaves the file unsealed, for the cases that must be refused.
    if (seals != 0) {
        EXPECT_EQ(::fcntl(fd.get(), F_ADD_SEALS, seals), 0);
    }
    return fd;
}

// The one text of a JSON array holding one text: the value the page reads.
std::string only_text(std::string_view json_text) {
    auto value = brevanty::json::parse(json_text);
    EXPECT_TRUE(value && value->is_array() && value->array.size() == 1 && value->array[0].is_string()) << json_text;
    // Falls back to an empty string instead of indexing an array that is absent or empty.
    return value && value->is_array() && !value->array.empty() ? value->array[0].string : std::string();
}

}  // namespace

TEST(SealedAnswer, HoldsTheTextByteForByteAndPassesTheExtensionsCheck) {
    const std::string text = sample_text();
    auto answer = SealedAnswer::create(text);
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->size(), text.size());
    // The answer made by create passes the same check the receiver applies.
    EXPECT_TRUE(check_sealed_answer(answer->fd(), text.size()));
    EXPECT_EQ(mapped_text(answer->fd(), answer->size()), text);
}

TEST(AsciiJson, EveryCharacterBeyondAsciiBecomesItsEscape) {
    struct Case {
        const char* what;
        std::string text;
        std::string ascii;
    };
    const Case cases[] = {
        {"ASCII as it is", R"(["a \"b\" \\ c"])", R"(["a \"b\" \\ c"])"},
        {"two bytes", R"(["Åsa"])", R"(["\u00c5sa"])"},
        {"beyond Latin-1", R"(["Paweł Wiśniewski"])", R"(["Pawe\u0142 Wi\u015bniewski"])"},
        {"three bytes", R"(["Ḱ"])", R"(["\u1e30"])"},
        {"beyond the first plane: a surrogate pair", R"(["𝄞"])", R"(["\ud834\udd1e"])"},
        {"the last code point", "\xF4\x8F\xBF\xBF", R"(\udbff\udfff)"},
    };
    for (const Case& c : cases) {
        // The size comes first so the writer gets an exactly sized buffer; the '?' fill would show
        // any byte left unwritten.
        ASSERT_EQ(ascii_json_size(c.text), c.ascii.size()) << c.what;
        std::string written(c.ascii.size(), '?');
        write_ascii_json(c.text, written.data());
        EXPECT_EQ(written, c.ascii) << c.what;
        // Only the array texts parse as JSON; decoding the escaped and the original text must give
        // the same string.
        if (c.text.starts_with('[')) {
            EXPECT_EQ(only_text(written), only_text(c.text)) << c.what;
        }
    }
}

TEST(AsciiJson, MalformedUtf8HasNoAsciiFormAndIsSealedAsItIs) {
    // Each of these byte sequences is invalid UTF-8.
    const std::string cases[] = {
        "\x80",              // a stray continuation byte
        "\xC3",              // cut short at the end
        "\xC3(",             // cut short by another character
        "\xC0\xAF",          // overlong
        "\xE0\x80\xAF",      // overlong
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xF8\x88\x80\x80",  // no such lead byte
    };
    for (const std::string& bytes : cases) {
        const std::string text = "[\"" + bytes + "\"]";
        EXPECT_EQ(ascii_json_size(text), std::nullopt);
        // create_ascii_json still succeeds, sealing the original bytes unchanged and reporting
        // that they are not ASCII.
        auto answer = SealedAnswer::create_ascii_json(text);
        ASSERT_TRUE(answer) << answer.error().message;
        EXPECT_FALSE(answer->ascii());
        EXPECT_EQ(mapped_text(answer->fd(), answer->size()), text);
    }
}

TEST(SealedAnswer, AnAsciiJsonAnswerHoldsTheEscapedTextAcrossItsSlices) {
    // Characters of two, three and four bytes at every offset around the writer's slice edges.
    std::string text = "[\"";
    while (text.size() < (std::size_t{3} << 18)) text += "x Ødegård Ḱ 𝄞 ";
    text += "\"]";
    const auto size = ascii_json_size(text);
    ASSERT_TRUE(size);
    std::string expected(*size, '?');
    // The expected text comes from one call of the writer over the whole text, to compare with the
    // answer written in slices.
    write_ascii_json(text, expected.data());

    auto answer = SealedAnswer::create_ascii_json(text);
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_TRUE(answer->ascii());
    EXPECT_TRUE(check_sealed_answer(answer->fd(), answer->size()));
    EXPECT_EQ(mapped_text(answer->fd(), answer->size()), expected);
    EXPECT_EQ(only_text(expected), only_text(text));

    // A text in ASCII already is sealed as it is, and known to be ASCII; any other sealed text is not.
    auto plain = SealedAnswer::create_ascii_json(R"(["plain"])");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->ascii());
    EXPECT_EQ(mapped_text(plain->fd(), plain->size()), R"(["plain"])");
    // An answer made by create is not marked ascii even when its text is.
    EXPECT_FALSE(SealedAnswer::create(R"(["plain"])")->ascii());
}

TEST(SealedAnswer, CannotBeChangedByAnyone) {
    auto answer = SealedAnswer::create("[1,2,3]");
    ASSERT_TRUE(answer);
    const int fd = answer->fd();
    // The write seal blocks pwrite and a shared writable mapping, and the shrink and grow seals
    // block ftruncate in either direction.
    EXPECT_EQ(::pwrite(fd, "9", 1, 0), -1);
    EXPECT_EQ(::ftruncate(fd, 2), -1);
    EXPECT_EQ(::ftruncate(fd, 4096), -1);
    EXPECT_EQ(::mmap(nullptr, 7, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0), MAP_FAILED);
    // Nor can the seals be loosened or added to.
    EXPECT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_FUTURE_WRITE), -1);
    // The seven original bytes remain readable through a read-only mapping.
    EXPECT_EQ(mapped_text(fd, 7), "[1,2,3]");
}

TEST(SealedAnswer, ARefusedFileIsOneThatCouldChangeOrIsNotTheAnnouncedSize) {
    const std::string text = "[\"answer\"]";
    // All three of these seals must be present; F_SEAL_SEAL may be added but is not required.
    constexpr int all = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;
    struct Case {
        const char* what;
        brevanty::files::FileDescriptor fd;
        std::uint64_t size;
        bool taken;
    };
    // A pipe whose write end is closed gives a descriptor that is not a memory file.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    // A temporary disk file with the same text, flushed so its size on disk matches.
    std::FILE* disk = std::tmpfile();
    ASSERT_NE(disk, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), disk), text.size());
    std::fflush(disk);

    // Only fully sealed memory files of exactly the announced size pass; an empty file is refused
    // even when sealed, and -1 is a descriptor that does not exist.
    Case cases[] = {
        {"sealed, announced size", memory_file_with(text, all), text.size(), true},
        {"sealed, and sealed against new seals", memory_file_with(text, all | F_SEAL_SEAL), text.size(), true},
        {"announced one byte longer", memory_file_with(text, all), text.size() + 1, false},
        {"announced one byte shorter", memory_file_with(text, all), text.size() - 1, false},
        {"not sealed", memory_file_with(text, 0), text.size(), false},
        {"may still shrink", memory_file_with(text, F_SEAL_WRITE | F_SEAL_GROW), text.size(), false},
        {"may still grow", memory_file_with(text, F_SEAL_WRITE | F_SEAL_SHRINK), text.size(), false},
        {"may still be written", memory_file_with(text, F_SEAL_SHRINK | F_SEAL_GROW), text.size(), false},
        {"empty", memory_file_with("", all), 0, false},
        {"a pipe", brevanty::files::FileDescriptor(ends[0]), text.size(), false},
        {"a file on disk", brevanty::files::FileDescriptor(::dup(::fileno(disk))), text.size(), false},
        {"no file", brevanty::files::FileDescriptor(-1), text.size(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(check_sealed_answer(c.fd.get(), c.size).has_value(), c.taken) << c.what;
    std::fclose(disk);
}

TEST(AnswerMessage, OnlyTheWindowsOwnFormForOurPageIsTaken) {
    // Thirty-two lowercase hex digits, the only token form accepted.
    const std::string token = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* what;
        std::string name;
        std::string type;
        std::string token;
        std::size_t files;
        std::string uri;
        bool taken;
    };
    // The accepted message has the mapped answer name, parameter type (st), a token of 32
    // lowercase hex digits, exactly one file and our own page origin; each refused case changes
    // one of these.
    const Case cases[] = {
        {"our message", mapped_answer_message, "(st)", token, 1, "app://localhost/index.html", true},
        {"our page's origin alone", mapped_answer_message, "(st)", token, 1, "app://localhost", true},
        {"another name", "brevanty:other", "(st)", token, 1, "app://localhost/index.html", false},
        {"texts for parameters", mapped_answer_message, "(ss)", token, 1, "app://localhost/index.html", false},
        {"no parameters", mapped_answer_message, "", token, 1, "app://localhost/index.html", false},
        {"upper-case token", mapped_answer_message, "(st)", "0123456789ABCDEF0123456789ABCDEF", 1,
         "app://localhost/index.html", false},
        {"short token", mapped_answer_message, "(st)", token.substr(1), 1, "app://localhost/index.html", false},
        {"a path for a token", mapped_answer_message, "(st)", "../../../../../../../index.html", 1,
         "app://localhost/index.html", false},
        {"no file", mapped_answer_message, "(st)", token, 0, "app://localhost/index.html", false},
        {"two files", mapped_answer_message, "(st)", token, 2, "app://localhost/index.html", false},
        {"another page", mapped_answer_message, "(st)", token, 1, "https://example.org/", false},
        {"a look-alike host", mapped_answer_message, "(st)", token, 1, "app://localhost.example/", false},
        {"a blank page", mapped_answer_message, "(st)", token, 1, "about:blank", false},
        {"no page", mapped_answer_message, "(st)", token, 1, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_answer_message(c.name, c.type, c.token, c.files, c.uri).has_value(), c.taken) << c.what;
    }
}
