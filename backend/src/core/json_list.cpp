#include "core/json_list.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <nlohmann/json.hpp>

namespace brevanty::json {
namespace {

// The clock is looked at once per this many tokens: often enough to stop within milliseconds of
// the deadline, rarely enough to cost nothing.
constexpr std::size_t kTokensPerClockCheck = 4096;

constexpr std::size_t kNoMember = static_cast<std::size_t>(-1);

// What an open container is to the reading.
enum class Role {
    Path,           // a container the path passes through
    List,           // the wanted list
    ElementObject,  // a list element that is an object, being kept
    KeptArray,      // the array value of a kept member: only its first element counts
    Skip,           // anything else: tokenized and checked, never kept
};

struct Frame {
    Role role = Role::Skip;
    bool is_array = false;
    bool element_root = false;       // the container is a list element itself
    std::size_t steps = 0;           // Path: how many steps of the path lead to it
    std::size_t elements = 0;        // arrays: the elements met so far
    std::size_t member = kNoMember;  // objects: where the next value goes (Path: kNoMember or 0 when
                                     // the key is the next step's); KeptArray: its member
};

// Where the next value lands.
struct Slot {
    enum class Kind { Skip, OnPath, List, Element, Member, FirstOfMember };
    Kind kind = Kind::Skip;
    std::size_t steps = 0;   // OnPath: how many steps lead to it
    std::size_t member = 0;  // Member, FirstOfMember: the member of the element being kept
};

class ListReader : public nlohmann::json_sax<nlohmann::json> {
public:
    ListReader(const ListSelection& selection, ListSink& sink, std::optional<Deadline> deadline)
        : selection_(selection), sink_(sink), deadline_(deadline) {}

    bool found() const { return found_; }
    const std::optional<ListReadFault>& fault() const { return fault_; }

    bool null() override { return scalar(Value{}); }
    bool boolean(bool v) override { return scalar(Value::make_bool(v)); }
    bool number_integer(number_integer_t v) override { return scalar(Value::make_integer(v)); }
    bool number_unsigned(number_unsigned_t v) override { return scalar(Value::make_unsigned(v)); }
    bool number_float(number_float_t v, const string_t&) override { return scalar(Value::make_float(v)); }
    bool string(string_t& v) override { return scalar(Value::make_string(std::move(v))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        return stop(ListReadFault::Kind::NotJson, detail::tokenizer_fault_text(ex.what()));
    }

private:
    bool stop(ListReadFault::Kind kind, std::string message) {
        if (!fault_) fault_ = ListReadFault{kind, std::move(message)};
        return false;
    }

    bool in_time() {
        if (!deadline_ || ++tokens_ % kTokensPerClockCheck != 0) return true;
        if (std::chrono::steady_clock::now() <= *deadline_) return true;
        return stop(ListReadFault::Kind::PastDeadline, "the reply could not be read in time");
    }

    // A value at the end of the path (or the next step along it) replaces whatever an earlier
    // occurrence of the same path gave.
    Slot arrive_on_path(std::size_t steps) {
        sink_.restart();
        found_ = false;
        if (steps == selection_.path.size()) return {Slot::Kind::List, steps, 0};
        return {Slot::Kind::OnPath, steps, 0};
    }

    Slot next_slot() {
        if (stack_.empty()) return arrive_on_path(0);
        Frame& top = stack_.back();
        const std::size_t index = top.is_array ? top.elements++ : 0;
        switch (top.role) {
            case Role::Path: {
                const PathStep& step = selection_.path[top.steps];
                const bool on_path =
                    top.is_array ? step.kind == PathStep::Kind::FirstElement && index == 0 : top.member != kNoMember;
                return on_path ? arrive_on_path(top.steps + 1) : Slot{};
            }
            case Role::List: return {Slot::Kind::Element, 0, 0};
            case Role::ElementObject: return top.member != kNoMember ? Slot{Slot::Kind::Member, 0, top.member} : Slot{};
            case Role::KeptArray: return index == 0 ? Slot{Slot::Kind::FirstOfMember, 0, top.member} : Slot{};
            case Role::Skip: return {};
        }
        return {};
    }

    Value& member_value(std::size_t member) { return element_.object[member].second; }

    bool deliver(Value element) {
        if (Status taken = sink_.element(std::move(element)); !taken)
            return stop(ListReadFault::Kind::Refused, std::move(taken.error().message));
        return true;
    }

    bool scalar(Value value) {
        if (!in_time()) return false;
        const Slot slot = next_slot();
        switch (slot.kind) {
            case Slot::Kind::Element: return deliver(std::move(value));
            case Slot::Kind::Member: member_value(slot.member) = std::move(value); break;
            case Slot::Kind::FirstOfMember: member_value(slot.member).array.push_back(std::move(value)); break;
            default: break;
        }
        return true;
    }

    bool open(bool is_array) {
        if (!in_time()) return false;
        // The same bound as parse(): a text it refuses is refused here too.
        if (stack_.size() >= max_nesting_depth) return stop(ListReadFault::Kind::NotJson, nesting_too_deep_message());
        const Slot slot = next_slot();
        Value empty = is_array ? Value::make_array() : Value::make_object();
        Frame frame{.role = Role::Skip, .is_array = is_array};
        switch (slot.kind) {
            case Slot::Kind::OnPath:
                frame.role = Role::Path;
                frame.steps = slot.steps;
                break;
            case Slot::Kind::List:
                found_ = is_array;
                if (is_array) frame.role = Role::List;
                break;
            case Slot::Kind::Element:
                element_ = std::move(empty);
                frame.element_root = true;
                if (!is_array) frame.role = Role::ElementObject;
                break;
            case Slot::Kind::Member:
                member_value(slot.member) = std::move(empty);
                if (is_array) {
                    frame.role = Role::KeptArray;
                    frame.member = slot.member;
                }
                break;
            case Slot::Kind::FirstOfMember: member_value(slot.member).array.push_back(std::move(empty)); break;
            case Slot::Kind::Skip: break;
        }
        stack_.push_back(frame);
        return true;
    }

    bool close() {
        if (!in_time()) return false;
        const bool element_root = stack_.back().element_root;
        stack_.pop_back();
        return !element_root || deliver(std::move(element_));
    }

    const ListSelection& selection_;
    ListSink& sink_;
    std::optional<Deadline> deadline_;
    std::vector<Frame> stack_;
    Value element_;  // the list element being kept
    bool found_ = false;
    std::size_t tokens_ = 0;
    std::optional<ListReadFault> fault_;
};

bool ListReader::key(string_t& k) {
    if (!in_time()) return false;
    Frame& top = stack_.back();
    top.member = kNoMember;
    if (top.role == Role::Path) {
        const PathStep& step = selection_.path[top.steps];
        if (step.kind == PathStep::Kind::Member && step.key == k) top.member = 0;
    } else if (top.role == Role::ElementObject) {
        if (std::ranges::find(selection_.members, std::string_view(k)) == selection_.members.end()) return true;
        // A repeated key takes the place of the earlier one: look-ups answer the last anyway.
        auto& members = element_.object;
        auto kept =
            std::ranges::find(members, std::string_view(k), [](const Member& m) { return std::string_view(m.first); });
        if (kept == members.end()) kept = members.insert(members.end(), Member{std::move(k), Value{}});
        top.member = static_cast<std::size_t>(kept - members.begin());
    }
    return true;
}

}  // namespace

std::expected<bool, ListReadFault> read_list(std::string_view text, const ListSelection& selection, ListSink& sink,
                                             std::optional<Deadline> deadline) {
    ListReader reader(selection, sink, deadline);
    const bool ok =
        nlohmann::json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, true);
    if (!ok)
        return std::unexpected(reader.fault().value_or(ListReadFault{ListReadFault::Kind::NotJson, "invalid JSON"}));
    return reader.found();
}

}  // namespace brevanty::json
