// Reading one list out of a large outside reply without building the reply's value tree: the
// text is checked whole by the tokenizer, but only the elements of the wanted list are built,
// one at a time and cut down to the members their reader looks at, and each is handed on before
// the next is read. A reply of millions of small values then costs about its own size, not a
// hundred bytes and more per value.
#pragma once

#include <chrono>
#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/result.h"

namespace brevanty::json {

// One step from a value towards the list: a member of an object (the last member with that key,
// as Value::find answers) or the first element of an array.
struct PathStep {
    enum class Kind { Member, FirstElement };
    Kind kind = Kind::Member;
    std::string_view key;  // Kind::Member only
};

inline PathStep member_step(std::string_view key) {
    return {PathStep::Kind::Member, key};
}
inline PathStep first_element_step() {
    return {PathStep::Kind::FirstElement, {}};
}

// Where the list is and what of each element is kept. An element that is an object keeps only
// the members named here (the last of a repeated key), each with its value cut down: a scalar
// whole, an array to its first element (a container there kept as an empty one of its kind), an
// object kept empty. Any other element keeps its kind and nothing inside. That is everything a
// reader of text members and first texts of an element can see.
struct ListSelection {
    std::vector<PathStep> path;
    std::vector<std::string_view> members;
};

// Takes the list's elements in order.
class ListSink {
public:
    virtual ~ListSink() = default;
    // A later occurrence of the path (a repeated key along it) replaces the list met before: what
    // was taken from it is dropped.
    virtual void restart() = 0;
    // One element, cut down as the selection says. A failure stops the reading with its message.
    virtual Status element(Value element) = 0;
};

struct ListReadFault {
    enum class Kind {
        NotJson,      // the text is not one JSON value, or is nested deeper than max_nesting_depth
        Refused,      // the sink refused an element
        PastDeadline  // the deadline passed while the text was being read
    };
    Kind kind = Kind::NotJson;
    std::string message;
};

using Deadline = std::chrono::steady_clock::time_point;

// Reads the text, handing the list's elements to the sink. Answers whether the path led to an
// array (the last occurrence of it, as a value tree's look-up would find it); the text must
// still be a whole JSON value, exactly as parse() requires, for any answer.
std::expected<bool, ListReadFault> read_list(std::string_view text, const ListSelection& selection, ListSink& sink,
                                             std::optional<Deadline> deadline = std::nullopt);

}  // namespace brevanty::json
