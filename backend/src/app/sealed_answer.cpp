#include "app/sealed_answer.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/page_origin.h"

namespace brevanty::app {

namespace {

// A sealed answer can never change: no writes, no shrinking under a mapping (which would fault
// on reading), no growing.
constexpr int required_seals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;

std::string system_error(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

Status write_all(int fd, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t step = ::pwrite(fd, text.data() + written, text.size() - written, static_cast<off_t>(written));
        if (step < 0) {
            if (errno == EINTR) continue;
            return fail(system_error("cannot write the answer's memory file"));
        }
        written += static_cast<std::size_t>(step);
    }
    return {};
}

}  // namespace

Status check_answer_message(std::string_view name, std::string_view parameter_type, std::string_view token,
                            std::size_t files, std::string_view page_uri) {
    if (name != mapped_answer_message) return fail("not an answer message");
    if (parameter_type != mapped_answer_parameters) return fail("the parameters are not (token, size)");
    if (!is_answer_token(token)) return fail("the token is malformed");
    if (files != 1) return fail("the message does not carry exactly one file");
    if (!is_own_page_uri(page_uri)) return fail("the page is not Brevanty's own");
    return {};
}

Status check_sealed_answer(int fd, std::uint64_t size) {
    int seals = ::fcntl(fd, F_GET_SEALS);
    if (seals < 0) return fail("the file is not a memory file");
    if ((seals & required_seals) != required_seals) return fail("the memory file is not sealed");
    struct stat status {};
    if (::fstat(fd, &status) != 0) return fail(system_error("cannot read the memory file's size"));
    if (!S_ISREG(status.st_mode) || status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) != size)
        return fail("the memory file's size differs from the message's");
    if (size == 0) return fail("the memory file is empty");
    return {};
}

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OwnedFd::~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
}

Result<SealedAnswer> SealedAnswer::create(std::string_view text) {
    OwnedFd fd(::memfd_create(answer_file_name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (fd.get() < 0) return fail(system_error("cannot create the answer's memory file"));
    BV_TRY_STATUS(write_all(fd.get(), text));
    if (::fcntl(fd.get(), F_ADD_SEALS, required_seals | F_SEAL_SEAL) != 0)
        return fail(system_error("cannot seal the answer's memory file"));
    return SealedAnswer(std::move(fd), text.size());
}

Result<AnswerMapping> AnswerMapping::map(int fd, std::size_t size) {
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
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
