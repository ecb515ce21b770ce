// The JSON record library: a value tree that keeps repeated keys, the compact record writer,
// and record readers driven by one descriptor per record.
//
// A record type T is described once by specialising `json::Record<T>`:
//
//     template <> struct json::Record<Fact> {
//         static constexpr std::string_view name = "Fact";
//         static constexpr auto fields = std::tuple{
//             json::field("id", &Fact::id),
//             json::field("personId", &Fact::person_id), ...};
//     };
//
// That one table drives the writer (members in declaration order) and both reader forms
// (object and array), so member order and expectation texts cannot drift apart. The page's
// TypeScript types are generated from the same tables (backend/tools/wire_types), which is why a
// field may also name the words its text takes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/result.h"

namespace brevanty::json {

// ---------------------------------------------------------------------------------------------
// Value tree

struct Value;
using Member = std::pair<std::string, Value>;

struct Value {
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;     // Kind::Integer (negative numbers)
    uint64_t unsigned_ = 0;  // Kind::Unsigned (non-negative whole numbers)
    double number = 0;       // Kind::Float
    std::string string;
    std::vector<Value> array;
    std::vector<Member> object;  // in document order, repeated keys kept

    // Copies and frees walk the tree with a list of their own instead of recursing, so that no
    // depth of nesting can exhaust the stack.
    Value() = default;
    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    bool is_null() const { return kind == Kind::Null; }
    bool is_string() const { return kind == Kind::String; }
    bool is_object() const { return kind == Kind::Object; }
    bool is_array() const { return kind == Kind::Array; }

    static Value make_string(std::string text);
    static Value make_integer(int64_t n);
    static Value make_unsigned(uint64_t n);
    static Value make_float(double n);
    static Value make_bool(bool b);
    static Value make_array(std::vector<Value> items = {});
    static Value make_object(std::vector<Member> members = {});

    // The value of the last member with exactly this key, or null when there is none or this is
    // not an object. Later keys win, as in the command bridge's argument objects.
    const Value* find(std::string_view key) const;
    // The text of that member when it is a string; null for any other value or none.
    const std::string* find_string(std::string_view key) const;
};

// The deepest nesting of arrays and objects a parsed text may hold. Every JSON the program reads
// (arguments, stored records, backup manifests, outside replies) is parsed here; no legitimate one
// comes near it, and a bound keeps every walk over a parsed tree shallow.
inline constexpr std::size_t max_nesting_depth = 256;

// "JSON nested deeper than 256 levels"
std::string nesting_too_deep_message();

namespace detail {
// The tokenizer's description of a fault, from its exception text without the library's
// "[json.exception.parse_error.101] " prefix.
std::string tokenizer_fault_text(std::string_view what);
}  // namespace detail

// Parses one JSON text; only white space may follow the value. The message of a failure is the
// tokenizer's description of the fault, or nesting_too_deep_message() for a text nested deeper
// than max_nesting_depth.
Result<Value> parse(std::string_view text);

// A text in double quotes with backslash escapes for quotes, backslashes and control characters,
// the way refusal and failure messages quote a text ("a\"b\n" for a"b and a line break).
std::string quote_debug(std::string_view text);

// How a value is named in refusal texts: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string describe(const Value& value);

// ---------------------------------------------------------------------------------------------
// Writer

// Compact output: no white space between tokens. Strings are escaped as every stored record is:
// quotation mark and reverse solidus get a reverse solidus, \b \t \n \f \r stand for their
// controls, the other characters below U+0020 are written \u00xx (lower-case hex), everything
// else, non-ASCII included, as UTF-8 bytes (the solidus and U+007F are not escaped).
// The writer never fails: an ill-formed UTF-8 sequence in a string is written as U+FFFD, so the
// output is always valid JSON that any reader accepts.
class Writer {
public:
    void null();
    void boolean(bool value);
    void integer(int64_t value);
    void unsigned_integer(uint64_t value);
    void number(double value);  // shortest exact form, "1.0" for whole numbers; NaN and infinities as null
    void string(std::string_view value);
    void raw(std::string_view json_text);  // an already written JSON value

    // An object takes a key before each value; each end closes the innermost open container,
    // which must be of its kind (an object's end never follows a key without its value).
    void begin_object();
    void key(std::string_view name);
    void end_object();
    void begin_array();
    void end_array();

    void value(const Value& value);

    // Room for about this many more bytes, for a caller that knows a large answer's size ahead.
    // Large room is asked for as huge pages, as the other large answer buffers are.
    void reserve(std::size_t bytes);

    // Starts a new text, keeping the room of the old one for a writer used again and again.
    void clear();

    const std::string& text() const& { return out_; }
    std::string take() && { return std::move(out_); }

private:
    struct Container {
        bool object = false;  // else an array
        bool empty = true;    // no element written yet
    };
    void separate();
    void close(bool object, char bracket);
    std::string out_;
    std::vector<Container> open_;  // innermost last
    bool after_key_ = false;
};

void write_escaped_string(std::string& out, std::string_view value);

// ---------------------------------------------------------------------------------------------
// Reading rules

// Stored texts refuse a repeated key; command arguments take the last value of a repeated key.
enum class Mode { Stored, Argument };

struct ReadContext {
    Mode mode = Mode::Stored;
};

// A reader's failure: the description that goes into a message ("missing field `name`").
using ReadResult = std::string;

std::string invalid_type(const Value& found, std::string_view expected);
std::string invalid_value(const Value& found, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);

// How a value of type T is written and read. Specialised below for the basic types; records use
// `Record<T>`; other types may specialise `Codec` themselves.
template <typename T, typename = void>
struct Codec;

template <typename T>
struct Record;

template <typename T, typename = void>
struct is_record : std::false_type {};
template <typename T>
struct is_record<T, std::void_t<decltype(Record<T>::fields)>> : std::true_type {};

enum class FieldRule {
    Auto,          // std::optional members are Optional, the rest Required
    Required,      // must be present (object) or at its position (array)
    Optional,      // absent or null means none; in an array its position must still be filled
    Default,       // absent means the member's default (also a missing trailing array element)
    OmitIfAbsent,  // optional; the writer leaves the key out when it has no value
};

// The fixed words a text member holds. Reading and writing do not look at them (the operations
// that take such a text judge it and word their own refusals); the page's type of the member is
// the union of the words, declared under `name` unless the name is empty.
struct Words {
    std::string_view name;
    std::span<const std::string_view> list;
};

// A field of a record whose members depend on a tag word (read by a reader written by hand):
// its key, its words, and whether it may be left out. Such a record's codec names its tag key,
// the tag words and each tag's fields, so that the page's union type is made from them.
struct TaggedField {
    std::string_view key;
    const Words* words = nullptr;
    bool optional = false;
};

template <typename C, typename M>
struct Field {
    using member_type = M;
    std::string_view key;
    M C::*member;
    FieldRule rule;
    const Words* words = nullptr;

    constexpr const M& get(const C& record) const { return record.*member; }
    constexpr M& get(C& record) const { return record.*member; }
};

template <typename C, typename M>
constexpr Field<C, M> field(std::string_view key, M C::*member, FieldRule rule = FieldRule::Auto) {
    return Field<C, M>{key, member, rule};
}

template <typename C, typename M>
constexpr Field<C, M> field(std::string_view key, M C::*member, const Words& words, FieldRule rule = FieldRule::Auto) {
    return Field<C, M>{key, member, rule, &words};
}

// A field of a value record held inside another record, written and read as if it were the outer
// record's own (the value's members stand flat among the outer ones).
template <typename C, typename Inner, typename M>
struct NestedField {
    using member_type = M;
    std::string_view key;
    Inner C::*outer;
    M Inner::*member;
    FieldRule rule;
    const Words* words = nullptr;

    constexpr const M& get(const C& record) const { return (record.*outer).*member; }
    constexpr M& get(C& record) const { return (record.*outer).*member; }
};

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

template <typename T>
struct is_vector : std::false_type {};
template <typename T>
struct is_vector<std::vector<T>> : std::true_type {};

template <typename F>
constexpr FieldRule effective_rule(const F& f) {
    if (f.rule != FieldRule::Auto) return f.rule;
    return is_optional<typename F::member_type>::value ? FieldRule::Optional : FieldRule::Required;
}

// How the keys of a value record's fields read when they stand inside another record: as the
// value's descriptor names them, or in lower snake case for the stored undo records
// ("countryCode" stands as "country_code").
enum class KeyCase { AsDescribed, Snake };

namespace detail {
constexpr bool is_ascii_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

// The snake case form of the I-th key of a descriptor, kept in static storage for views of it.
template <const auto& Fields, std::size_t I>
struct SnakeKey {
    static constexpr std::string_view camel = std::get<I>(Fields).key;
    static constexpr std::size_t length = [] {
        std::size_t n = camel.size();
        for (char c : camel) n += is_ascii_upper(c) ? 1 : 0;
        return n;
    }();
    static constexpr std::array<char, length> text = [] {
        std::array<char, length> out{};
        std::size_t at = 0;
        for (char c : camel) {
            if (is_ascii_upper(c)) {
                out[at++] = '_';
                c = static_cast<char>(c - 'A' + 'a');
            }
            out[at++] = c;
        }
        return out;
    }();
    static constexpr std::string_view value{text.data(), length};
};

template <typename C, typename Inner, typename M>
constexpr NestedField<C, Inner, M> nest(Inner C::*outer, const Field<Inner, M>& f, std::string_view key) {
    return NestedField<C, Inner, M>{key, outer, f.member, f.rule, f.words};
}
}  // namespace detail

// The fields of the value record held in `outer`, to splice into the outer record's fields with
// std::tuple_cat at the place where the value's members stand.
template <KeyCase Case = KeyCase::AsDescribed, typename C, typename Inner>
constexpr auto flat(Inner C::*outer) {
    constexpr const auto& inner = Record<Inner>::fields;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        if constexpr (Case == KeyCase::Snake)
            return std::tuple{
                detail::nest(outer, std::get<I>(inner), detail::SnakeKey<Record<Inner>::fields, I>::value)...};
        else return std::tuple{detail::nest(outer, std::get<I>(inner), std::get<I>(inner).key)...};
    }
    (std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(inner)>>>{});
}

// The name the page's types give a record: its `wire_name` when the descriptor has one (a name
// kept for the readers' messages may be too general there), else its name.
template <typename T>
constexpr std::string_view wire_name() {
    if constexpr (requires { Record<T>::wire_name; }) return Record<T>::wire_name;
    else return Record<T>::name;
}

// "struct Person"
template <typename T>
std::string struct_expectation() {
    return "struct " + std::string(Record<T>::name);
}

// "struct Person with 9 elements"
std::string struct_length_expectation(std::string_view name, std::size_t count);

// The element count named in a record's array-form expectation: all its fields, unless the
// record names a shorter form (members added later that older arrays lack).
template <typename T, typename = void>
struct array_form_length {
    static constexpr std::size_t value = std::tuple_size_v<std::decay_t<decltype(Record<T>::fields)>>;
};
template <typename T>
struct array_form_length<T, std::void_t<decltype(Record<T>::array_length)>> {
    static constexpr std::size_t value = Record<T>::array_length;
};

// Whether a record's array form must fill every position, also those of members that the object
// form may leave out (FieldRule::Default): set `static constexpr bool array_exact = true`.
template <typename T, typename = void>
struct array_form_exact : std::false_type {};
template <typename T>
struct array_form_exact<T, std::void_t<decltype(Record<T>::array_exact)>> : std::bool_constant<Record<T>::array_exact> {
};

// ---------------------------------------------------------------------------------------------
// Basic codecs

template <>
struct Codec<std::string> {
    static void write(Writer& w, const std::string& v) { w.string(v); }
    static std::optional<ReadResult> read(const Value& v, std::string& out, const ReadContext&) {
        if (!v.is_string()) return invalid_type(v, "a string");
        out = v.string;
        return std::nullopt;
    }
};

// Texts of fixed tables, written only.
template <>
struct Codec<std::string_view> {
    static void write(Writer& w, std::string_view v) { w.string(v); }
};

template <>
struct Codec<bool> {
    static void write(Writer& w, bool v) { w.boolean(v); }
    static std::optional<ReadResult> read(const Value& v, bool& out, const ReadContext&) {
        if (v.kind != Value::Kind::Boolean) return invalid_type(v, "a boolean");
        out = v.boolean;
        return std::nullopt;
    }
};

// Signed and unsigned integers of every width, with the reader's short names (i64, u32, ...).
template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr std::string_view short_name() {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) == 8) return "i64";
            else if constexpr (sizeof(T) == 4) return "i32";
            else if constexpr (sizeof(T) == 2) return "i16";
            else return "i8";
        } else {
            if constexpr (sizeof(T) == 8) return "u64";
            else if constexpr (sizeof(T) == 4) return "u32";
            else if constexpr (sizeof(T) == 2) return "u16";
            else return "u8";
        }
    }
    static void write(Writer& w, T v) {
        if constexpr (std::is_signed_v<T>) w.integer(static_cast<int64_t>(v));
        else w.unsigned_integer(static_cast<uint64_t>(v));
    }
    static std::optional<ReadResult> read(const Value& v, T& out, const ReadContext&) {
        if (v.kind == Value::Kind::Integer) {
            if (v.integer < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (sizeof(T) < 8 && v.integer > static_cast<int64_t>(std::numeric_limits<T>::max())))
                return invalid_value(v, short_name());
            out = static_cast<T>(v.integer);
            return std::nullopt;
        }
        if (v.kind == Value::Kind::Unsigned) {
            if (v.unsigned_ > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return invalid_value(v, short_name());
            out = static_cast<T>(v.unsigned_);
            return std::nullopt;
        }
        return invalid_type(v, short_name());
    }
};

template <>
struct Codec<double> {
    static void write(Writer& w, double v) { w.number(v); }
    static std::optional<ReadResult> read(const Value& v, double& out, const ReadContext&) {
        switch (v.kind) {
            case Value::Kind::Float: out = v.number; return std::nullopt;
            case Value::Kind::Integer: out = static_cast<double>(v.integer); return std::nullopt;
            case Value::Kind::Unsigned: out = static_cast<double>(v.unsigned_); return std::nullopt;
            default: return invalid_type(v, "f64");
        }
    }
};

template <>
struct Codec<Value> {
    static void write(Writer& w, const Value& v) { w.value(v); }
    static std::optional<ReadResult> read(const Value& v, Value& out, const ReadContext&) {
        out = v;
        return std::nullopt;
    }
};

template <typename T>
struct Codec<std::optional<T>> {
    static void write(Writer& w, const std::optional<T>& v) {
        if (v) Codec<T>::write(w, *v);
        else w.null();
    }
    static std::optional<ReadResult> read(const Value& v, std::optional<T>& out, const ReadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return std::nullopt;
        }
        T inner{};
        if (auto error = Codec<T>::read(v, inner, ctx)) return error;
        out = std::move(inner);
        return std::nullopt;
    }
};

template <typename T>
struct Codec<std::vector<T>> {
    static void write(Writer& w, const std::vector<T>& items) {
        w.begin_array();
        for (const auto& item : items) Codec<T>::write(w, item);
        w.end_array();
    }
    static std::optional<ReadResult> read(const Value& v, std::vector<T>& out, const ReadContext& ctx) {
        if (!v.is_array()) return invalid_type(v, "a sequence");
        std::vector<T> items;
        items.reserve(v.array.size());
        for (const auto& element : v.array) {
            T item{};
            if (auto error = Codec<T>::read(element, item, ctx)) return error;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return std::nullopt;
    }
};

// ---------------------------------------------------------------------------------------------
// Records

template <typename T>
struct Codec<T, std::enable_if_t<is_record<T>::value>> {
    static constexpr auto& fields() { return Record<T>::fields; }
    static constexpr std::size_t count = std::tuple_size_v<std::decay_t<decltype(Record<T>::fields)>>;

    static void write(Writer& w, const T& record) {
        w.begin_object();
        std::apply([&](const auto&... f) { (write_field(w, record, f), ...); }, fields());
        w.end_object();
    }

    template <typename F>
    static void write_field(Writer& w, const T& record, const F& f) {
        const auto& member = f.get(record);
        if constexpr (is_optional<std::decay_t<decltype(member)>>::value) {
            if (effective_rule(f) == FieldRule::OmitIfAbsent && !member) return;
        }
        w.key(f.key);
        Codec<std::decay_t<decltype(member)>>::write(w, member);
    }

    static std::optional<ReadResult> read(const Value& v, T& out, const ReadContext& ctx) {
        if (v.is_object()) return read_object(v, out, ctx);
        if (v.is_array()) return read_array(v, out, ctx);
        return invalid_type(v, struct_expectation<T>());
    }

    static std::optional<ReadResult> read_object(const Value& v, T& out, const ReadContext& ctx) {
        T record{};
        std::array<bool, count> seen{};
        std::optional<ReadResult> error;
        // Members in document order; the first fault met is the one reported.
        for (const auto& [key, value] : v.object) {
            std::size_t index = 0;
            bool done = false;
            std::apply(
                [&](const auto&... f) {
                    (
                        [&] {
                            std::size_t i = index++;
                            if (done || f.key != key) return;
                            done = true;
                            if (seen[i] && ctx.mode == Mode::Stored) {
                                error = duplicate_field(f.key);
                                return;
                            }
                            seen[i] = true;
                            using M = typename std::decay_t<decltype(f)>::member_type;
                            error = Codec<M>::read(value, f.get(record), ctx);
                        }(),
                        ...);
                },
                fields());
            if (error) return error;
        }
        std::size_t index = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        std::size_t i = index++;
                        if (error || seen[i]) return;
                        if (effective_rule(f) == FieldRule::Required) error = missing_field(f.key);
                    }(),
                    ...);
            },
            fields());
        if (error) return error;
        out = std::move(record);
        return std::nullopt;
    }

    static std::optional<ReadResult> read_array(const Value& v, T& out, const ReadContext& ctx) {
        T record{};
        std::optional<ReadResult> error;
        std::size_t index = 0;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        std::size_t i = index++;
                        if (error) return;
                        if (i >= v.array.size()) {
                            if (effective_rule(f) != FieldRule::Default || array_form_exact<T>::value)
                                error = invalid_length(
                                    i, struct_length_expectation(Record<T>::name, array_form_length<T>::value));
                            return;
                        }
                        using M = typename std::decay_t<decltype(f)>::member_type;
                        error = Codec<M>::read(v.array[i], f.get(record), ctx);
                    }(),
                    ...);
            },
            fields());
        if (error) return error;
        if (v.array.size() > count) return invalid_length(v.array.size(), "fewer elements in array");
        out = std::move(record);
        return std::nullopt;
    }
};

// A text that must be one of a fixed list ("unknown variant `x`, expected one of `a`, `b`").
std::optional<ReadResult> read_variant(const Value& v, std::string& out,
                                       std::initializer_list<std::string_view> allowed, std::string_view expectation);

// ---------------------------------------------------------------------------------------------
// Size estimate

// About how many bytes the JSON of a value takes (exact for plain texts and records of them, a
// little more for numbers). The writer reserves it up front, so a large answer is written into
// one buffer instead of being copied and regrown as it grows.
template <typename T>
std::size_t estimated_size(const T& value) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return value.size() + 2;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return 20;
    } else if constexpr (is_optional<T>::value) {
        return value ? estimated_size(*value) : 4;
    } else if constexpr (is_vector<T>::value) {
        std::size_t total = 2;
        for (const auto& item : value) total += estimated_size(item) + 1;
        return total;
    } else if constexpr (is_record<T>::value) {
        std::size_t total = 2;
        std::apply([&](const auto&... f) { ((total += f.key.size() + 4 + estimated_size(f.get(value))), ...); },
                   Record<T>::fields);
        return total;
    } else {
        return 16;
    }
}

// ---------------------------------------------------------------------------------------------
// Entry points

template <typename T>
std::string to_json(const T& value) {
    Writer w;
    w.reserve(estimated_size(value));
    Codec<T>::write(w, value);
    return std::move(w).take();
}

template <typename T>
void write(Writer& w, const T& value) {
    Codec<T>::write(w, value);
}

// Reads a value already parsed.
template <typename T>
Result<T> read_value(const Value& v, Mode mode) {
    T out{};
    ReadContext ctx{mode};
    if (auto error = Codec<T>::read(v, out, ctx)) return fail(std::move(*error));
    return out;
}

// Reads a stored text: one value, only white space after it, repeated keys refused.
template <typename T>
Result<T> read_stored(std::string_view text) {
    auto parsed = parse(text);
    if (!parsed) return fail(parsed.error());
    return read_value<T>(*parsed, Mode::Stored);
}

}  // namespace brevanty::json
