/*
 * Holds JSON as a tree of Value nodes whose objects keep their members in order, repeated keys
 * included. Text is parsed into that tree by a SAX builder fed by nlohmann's tokenizer. Mismatches
 * between what was found and what was expected are worded as error texts, and Writer writes JSON
 * back out. Destruction and copying walk the tree with explicit stacks instead of recursion.
 * Writer builds its text in one buffer and tracks the open containers to place commas, so keys and
 * closes must come in the order its asserts check.
 */
#include "core/json.h"

#include <fmt/format.h>
#include <array>
#include <cassert>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include <unicode/utf8.h>

#include "core/files.h"

namespace brevanty::json {

// ---------------------------------------------------------------------------------------------
// Value

Value Value::make_string(std::string text) {
    Value v;
    v.kind = Kind::String;
    v.string = std::move(text);
    return v;
}

Value Value::make_integer(int64_t n) {
    Value v;
    // Non-negative values are stored as Unsigned, so every non-negative integer has the same kind
    // whichever maker built it.
    if (n < 0) {
        v.kind = Kind::Integer;
        v.integer = n;
    } else {
        v.kind = Kind::Unsigned;
        v.unsigned_ = static_cast<uint64_t>(n);
    }
    return v;
}

Value Value::make_unsigned(uint64_t n) {
    Value v;
    v.kind = Kind::Unsigned;
    v.unsigned_ = n;
    return v;
}

Value Value::make_float(double n) {
    Value v;
    v.kind = Kind::Float;
    v.number = n;
    return v;
}

Value Value::make_bool(bool b) {
    Value v;
    v.kind = Kind::Boolean;
    v.boolean = b;
    return v;
}

Value Value::make_array(std::vector<Value> items) {
    Value v;
    v.kind = Kind::Array;
    v.array = std::move(items);
    return v;
}

Value Value::make_object(std::vector<Member> members) {
    Value v;
    v.kind = Kind::Object;
    v.object = std::move(members);
    return v;
}

namespace {

// Moves the children of `value` onto `pending`, leaving it without any.
void take_children(Value& value, std::vector<Value>& pending) {
    // Leaf children are not pushed: the clears below destroy them directly, and only children
    // holding containers go on the stack.
    for (Value& item : value.array)
        if (!item.array.empty() || !item.object.empty()) pending.push_back(std::move(item));
    for (Member& member : value.object)
        if (!member.second.array.empty() || !member.second.object.empty()) pending.push_back(std::move(member.second));
    // The moved-from children destroyed here have empty containers, so their destructors return at
    // once.
    value.array.clear();
    value.object.clear();
}

}  // namespace

Value::~Value() {
    // A leaf returns here without allocating a stack.
    if (array.empty() && object.empty()) return;
    // Children are detached before they are destroyed, so each destructor below meets a value
    // whose containers hold only leaves.
    std::vector<Value> pending;
    take_children(*this, pending);
    while (!pending.empty()) {
        // next is moved out, emptied of its own children, and then destroyed at the end of the
        // iteration as a value without children.
        Value next = std::move(pending.back());
        pending.pop_back();
        take_children(next, pending);
    }
}

Value::Value(const Value& other) {
    // Pairs of source and destination are walked iteratively, so copying a deep tree uses no
    // nested calls.
    std::vector<std::pair<const Value*, Value*>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        // Every field is copied whatever the kind, so the copy matches the source even in the
        // fields its kind leaves unused.
        to->kind = from->kind;
        to->boolean = from->boolean;
        to->integer = from->integer;
        to->unsigned_ = from->unsigned_;
        to->number = from->number;
        to->string = from->string;
        // Each list is sized once before its elements are filled, so the targets never move.
        to->array.resize(from->array.size());
        for (std::size_t i = 0; i < from->array.size(); ++i) pending.emplace_back(&from->array[i], &to->array[i]);
        // Members are built from their keys (clang cannot default-construct a Member here).
        to->object.reserve(from->object.size());
        for (std::size_t i = 0; i < from->object.size(); ++i) {
            // reserve above keeps these emplace_back calls from reallocating, so the pointers to
            // earlier members' values on the stack stay valid.
            to->object.emplace_back(from->object[i].first, Value());
            pending.emplace_back(&from->object[i].second, &to->object[i].second);
        }
    }
}

Value& Value::operator=(const Value& other) {
    // The copy is built first, so a throw during copying leaves *this untouched; the copy is then
    // moved in.
    if (this != &other) *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // The old contents go last: `other` may be one of them.
    Value old(std::move(*this));
    kind = other.kind;
    boolean = other.boolean;
    integer = other.integer;
    unsigned_ = other.unsigned_;
    number = other.number;
    string = std::move(other.string);
    array = std::move(other.array);
    object = std::move(other.object);
    return *this;
}

const Value* Value::find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    // The search runs from the end, so with repeated keys the last one wins: {"a":1,"a":2} finds
    // 2.
    for (auto it = object.rbegin(); it != object.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

const std::string* Value::find_string(std::string_view key) const {
    const Value* member = find(key);
    // Null when the key is missing or its value is not a string.
    return member != nullptr && member->is_string() ? &member->string : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Parsing: nlohmann's tokenizer feeds a tree builder that keeps every member, repeated keys too.

namespace {

// stack_ holds the open containers, innermost last; each value event is stored where slot()
// points, and starting a container also pushes it.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Value root;
    std::string error;

    bool null() override { return put(Value{}); }
    bool boolean(bool v) override { return put(Value::make_bool(v)); }
    bool number_integer(number_integer_t v) override { return put(Value::make_integer(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Value::make_unsigned(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Value::make_float(v)); }
    bool string(string_t& v) override { return put(Value::make_string(std::move(v))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Value::make_object()); }
    bool key(string_t& k) override {
        // A member is appended with a placeholder value that the next value event fills through
        // slot().
        stack_.back()->object.emplace_back(std::move(k), Value{});
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(Value::make_array()); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = detail::tokenizer_fault_text(ex.what());
        return false;
    }

private:
    // At top level the value is root; inside an array a new element is appended; inside an object
    // it is the member key() just added.
    Value* slot() {
        if (stack_.empty()) return &root;
        Value* top = stack_.back();
        if (top->kind == Value::Kind::Array) {
            top->array.emplace_back();
            return &top->array.back();
        }
        return &top->object.back().second;
    }
    bool put(Value v) {
        *slot() = std::move(v);
        return true;
    }
    bool open(Value v) {
        // The depth is checked before anything is stored, so a limit of N allows N open containers
        // and the one after fails.
        if (stack_.size() >= max_nesting_depth) {
            error = nesting_too_deep_message();
            return false;
        }
        Value* target = slot();
        *target = std::move(v);
        // This pointer into the parent's container stays valid while it is on the stack, because
        // only its own containers grow until it is popped.
        stack_.push_back(target);
        return true;
    }
    std::vector<Value*> stack_;
};

}  // namespace

std::string detail::tokenizer_fault_text(std::string_view what) {
    // Everything up to and including the first "] " is dropped: "[x.y] bad token" becomes "bad
    // token".
    if (auto pos = what.find("] "); pos != std::string_view::npos) what.remove_prefix(pos + 2);
    return std::string(what);
}

std::string nesting_too_deep_message() {
    return fmt::format("JSON nested deeper than {} levels", max_nesting_depth);
}

Result<Value> parse(std::string_view text) {
    TreeBuilder builder;
    // strict set to true makes any text after the single value an error.
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    // The error is empty when a callback stopped the parse without setting a text, so the fallback
    // wording is used.
    if (!ok) return fail(builder.error.empty() ? std::string("invalid JSON") : builder.error);
    return std::move(builder.root);
}

// ---------------------------------------------------------------------------------------------
// Descriptions

namespace {

std::string format_double(double value) {
    std::string text = fmt::format("{}", value);
    // Example: 3.0 formats as "3" and becomes "3.0"; "1e+20", "inf" and "nan" each contain e or n
    // and are kept as they are.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string quote_debug(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) out += fmt::format("\\u{{{:x}}}", c);
                else out.push_back(static_cast<char>(c));
        }
    }
    out += "\"";
    return out;
}

std::string describe(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Boolean: return value.boolean ? "boolean `true`" : "boolean `false`";
        case Value::Kind::Integer: return fmt::format("integer `{}`", value.integer);
        case Value::Kind::Unsigned: return fmt::format("integer `{}`", value.unsigned_);
        case Value::Kind::Float: return fmt::format("floating point `{}`", format_double(value.number));
        case Value::Kind::String: return "string " + quote_debug(value.string);
        case Value::Kind::Array: return "sequence";
        case Value::Kind::Object: return "map";
    }
    // Reached only for a kind value outside the enumerators.
    return "value";
}

std::string invalid_type(const Value& found, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", describe(found), expected);
}

std::string invalid_value(const Value& found, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", describe(found), expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
    return fmt::format("invalid length {}, expected {}", length, expected);
}

std::string missing_field(std::string_view key) {
    return fmt::format("missing field `{}`", key);
}

std::string duplicate_field(std::string_view key) {
    return fmt::format("duplicate field `{}`", key);
}

std::string struct_length_expectation(std::string_view name, std::size_t count) {
    // Example: a count of 1 gives "struct Name with 1 element"; 2 gives "2 elements".
    return fmt::format("struct {} with {} element{}", name, count, count == 1 ? "" : "s");
}

std::optional<ReadResult> read_variant(const Value& v, std::string& out,
                                       std::initializer_list<std::string_view> allowed, std::string_view expectation) {
    if (!v.is_string()) return invalid_type(v, expectation);
    for (auto name : allowed) {
        if (name == v.string) {
            out = v.string;
            // nullopt means the value was accepted and `out` now holds it.
            return std::nullopt;
        }
    }
    std::string list;
    for (auto name : allowed) {
        if (!list.empty()) list += ", ";
        list += fmt::format("`{}`", name);
    }
    // Example: allowed {"a","b"} and value "c" give "unknown variant `c`, expected one of `a`,
    // `b`".
    return fmt::format("unknown variant `{}`, expected one of {}", v.string, list);
}

// ---------------------------------------------------------------------------------------------
// Writer

namespace {

// Bytes written as they are: printable ASCII other than the quotation mark and reverse solidus.
constexpr std::array<bool, 256> plain_ascii = [] {
    std::array<bool, 256> table{};
    // 0x7F counts as plain and is written unescaped; bytes from 0x80 up are false here, so they go
    // through the UTF-8 check below.
    for (int c = 0x20; c < 0x80; ++c) table[c] = c != '"' && c != '\\';
    return table;
}();

}  // namespace

void write_escaped_string(std::string& out, std::string_view value) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    const auto* bytes = reinterpret_cast<const uint8_t*>(value.data());
    int32_t length = static_cast<int32_t>(value.size());
    int32_t i = 0;
    while (i < length) {
        // Most texts are long runs of plain characters: copy each run at once.
        int32_t run = i;
        while (run < length && plain_ascii[bytes[run]]) ++run;
        if (run > i) {
            out.append(value.data() + i, static_cast<std::size_t>(run - i));
            i = run;
            if (i == length) break;
        }
        uint8_t c = bytes[i];
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\f': out += "\\f"; break;
                case '\r': out += "\\r"; break;
                default:
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 0xF]);
            }
            continue;
        }
        int32_t start = i;
        UChar32 code;
        // U8_NEXT moves i past one sequence and sets code negative when it is ill-formed. Each
        // ill-formed sequence becomes one replacement character, and well-formed ones are copied
        // byte for byte.
        U8_NEXT(bytes, i, length, code);
        if (code < 0) out += "\xEF\xBF\xBD";  // U+FFFD for an ill-formed sequence
        else out.append(value.data() + start, static_cast<std::size_t>(i - start));
    }
    out.push_back('"');
}

void Writer::separate() {
    // The value after a key takes no comma.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!open_.empty()) {
        // A comma goes before every element but the first of the innermost container; at top level
        // nothing is added.
        if (!open_.back().empty) out_.push_back(',');
        open_.back().empty = false;
    }
}

void Writer::null() {
    separate();
    out_ += "null";
}

void Writer::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void Writer::integer(int64_t value) {
    separate();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void Writer::unsigned_integer(uint64_t value) {
    separate();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void Writer::number(double value) {
    separate();
    // JSON has no form for NaN or infinity, so they are written as null.
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    out_ += format_double(value);
}

void Writer::string(std::string_view value) {
    separate();
    write_escaped_string(out_, value);
}

void Writer::reserve(std::size_t bytes) {
    out_.reserve(out_.size() + bytes);
    // Huge pages are advised over the whole capacity only once it reaches advise_huge_pages'
    // default threshold.
    files::advise_huge_pages(out_.data(), out_.capacity());
}

void Writer::clear() {
    out_.clear();
    open_.clear();
    // Resets the text and the container state so the writer can be reused from empty.
    after_key_ = false;
}

void Writer::raw(std::string_view json_text) {
    separate();
    out_ += json_text;
}

void Writer::begin_object() {
    separate();
    out_.push_back('{');
    open_.push_back({.object = true});
}

void Writer::key(std::string_view name) {
    // A key must be inside an object and must not follow another key directly; the assert checks
    // this only in builds without NDEBUG.
    assert(!open_.empty() && open_.back().object && !after_key_);
    separate();
    write_escaped_string(out_, name);
    out_.push_back(':');
    after_key_ = true;
}

void Writer::end_object() {
    close(true, '}');
}

void Writer::begin_array() {
    separate();
    out_.push_back('[');
    open_.push_back({.object = false});
}

void Writer::end_array() {
    close(false, ']');
}

void Writer::close([[maybe_unused]] bool object, char bracket) {
    // The bracket must match the innermost open container and must not come right after a key.
    assert(!open_.empty() && open_.back().object == object && !after_key_);
    open_.pop_back();
    out_.push_back(bracket);
}

void Writer::value(const Value& v) {
    // Containers are written by calling value on each child in order, an object's members as a key
    // followed by its value.
    switch (v.kind) {
        case Value::Kind::Null: null(); break;
        case Value::Kind::Boolean: boolean(v.boolean); break;
        case Value::Kind::Integer: integer(v.integer); break;
        case Value::Kind::Unsigned: unsigned_integer(v.unsigned_); break;
        case Value::Kind::Float: number(v.number); break;
        case Value::Kind::String: string(v.string); break;
        case Value::Kind::Array:
            begin_array();
            for (const auto& item : v.array) value(item);
            end_array();
            break;
        case Value::Kind::Object:
            begin_object();
            for (const auto& [k, item] : v.object) {
                key(k);
                value(item);
            }
            end_object();
            break;
    }
}

}  // namespace brevanty::json
