// Result type shared by every operation: a value or one user-facing message.
#pragma once

#include <expected>
#include <string>
#include <utility>

namespace brevanty {

// The one error value of the system: a plain message shown to the user unchanged.
struct Error {
    std::string message;

    Error() = default;
    explicit Error(std::string text) : message(std::move(text)) {}
    bool operator==(const Error&) const = default;
};

template <typename T>
using Result = std::expected<T, Error>;

using Status = std::expected<void, Error>;

inline std::unexpected<Error> fail(std::string message) {
    return std::unexpected<Error>(Error(std::move(message)));
}

inline std::unexpected<Error> fail(Error error) {
    return std::unexpected<Error>(std::move(error));
}

}  // namespace brevanty

// Early return on failure, in the style of a TRY macro: evaluates to the value on success.
#define BV_TRY(expr)                                                           \
    ({                                                                         \
        auto&& bv_try_result_ = (expr);                                        \
        if (!bv_try_result_) return ::std::unexpected(bv_try_result_.error()); \
        std::move(*bv_try_result_);                                            \
    })

// For expressions of type Status (no value).
#define BV_TRY_STATUS(expr)                                                    \
    do {                                                                       \
        auto&& bv_try_status_ = (expr);                                        \
        if (!bv_try_status_) return ::std::unexpected(bv_try_status_.error()); \
    } while (0)
