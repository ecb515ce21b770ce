#include "app/sealed_answer.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "app/page_origin.h"

namespace brevanty::app {

namespace {

// A sealed answer can never change: no writes, no shrinking under a mapping (which would fault
// on reading), no growing.
constexpr int required_seals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;

std::string system_error(std::string_view what) {
    return std::string(what) + ": " + files::system_error_text(errno);
}

}  // namespace

Status check_answer_message(std::string_view name, std::string_view parameter_type, std::string_view token,
                            std::size_t file_count, std::string_view page_uri) {
    if (name != mapped_answer_message) return fail("not an answer message");
    if (parameter_type != mapped_answer_parameters) return fail("the parameters are not (token, size)");
    if (!is_answer_token(token)) return fail("the token is malformed");
    if (file_count != 1) return fail("the message does not carry exactly one file");
    if (!is_own_page_uri(page_uri)) return fail("the page is not Brevanty's own");
    return {};
}

Status check_sealed_answer(int fd, std::uint64_t size) {
    int seals = ::fcntl(fd, F_GET_SEALS);
    if (seals < 0) return fail("the file is not a memory file");
    if ((seals & required_seals) != required_seals) return fail("the memory file is not sealed");
    if (files::regular_file_size(fd) != size) return fail("the memory file's size differs from the message's");
    if (size == 0) return fail("the memory file is empty");
    return {};
}

Result<SealedAnswer> SealedAnswer::create(std::string_view text) {
    files::FileDescriptor fd(::memfd_create(answer_file_name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd.valid()) return fail(system_error("cannot create the answer's memory file"));
    // Allocating the file's pages in one call is an order of magnitude quicker than letting each
    // write take its pages one by one; where it cannot be done, the writes still take them.
    (void)::fallocate(fd.get(), 0, 0, static_cast<off_t>(text.size()));
    if (auto written = files::write_all(fd.get(), text.data(), text.size()); !written)
        return fail("cannot write the answer's memory file: " + written.error().message);
    if (::fcntl(fd.get(), F_ADD_SEALS, required_seals | F_SEAL_SEAL) != 0)
        return fail(system_error("cannot seal the answer's memory file"));
    return SealedAnswer(std::move(fd), text.size());
}

Result<AnswerMapping> AnswerMapping::map(int fd, std::size_t size) {
    // Populated at once: the answer is read whole right away, and faulting its pages in one by one
    // costs several times more.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED) return fail(system_error("cannot map the answer"));
    return AnswerMapping(data, size);
}

AnswerMapping& AnswerMapping::operator=(AnswerMapping&& other) noexcept {
    if (this != &other) {
        if (data_ != nullptr) ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

AnswerMapping::~AnswerMapping() {
    if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace brevanty::app
