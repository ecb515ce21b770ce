// The wire contract as plain data, read off the record descriptors (json::Record) and the command
// contract (commands/contract.h): every type the page sends or receives, by name, so that the
// page's TypeScript can be written from it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "commands/contract.h"
#include "core/json.h"

namespace brevanty::wire {

struct Type;
using TypePtr = std::shared_ptr<const Type>;

struct Type {
    enum class Kind { String, Number, Boolean, Unknown, Words, Record, Tagged, Array, Nullable, Map, Channel };
    Kind kind = Kind::Unknown;
    std::string name;                // Words (empty for an unnamed set), Record and Tagged
    std::vector<std::string> words;  // Words
    TypePtr inner;                   // Array and Nullable: the element; Map: the values; Channel: the messages
};

struct FieldModel {
    std::string key;
    TypePtr type;
    json::FieldRule rule = json::FieldRule::Required;  // effective
    // The value record whose members stand flat in this record (json::flat), or empty.
    std::string group;
};

struct RecordModel {
    std::string name;
    std::vector<FieldModel> fields;
};

struct ArgModel {
    std::string key;
    TypePtr type;
    bool optional = false;  // a missing key reads as none
};

// A record whose members depend on a tag word: one object form per tag.
struct TaggedModel {
    std::string name;
    std::string tag_key;
    std::vector<std::pair<std::string, std::vector<ArgModel>>> variants;
};

struct CommandModel {
    std::string name;
    std::vector<ArgModel> args;
    TypePtr answer;  // null for a command that answers null
};

template <typename T>
struct is_channel : std::false_type {};
template <typename M>
struct is_channel<commands::contract::Channel<M>> : std::true_type {};

template <typename F>
struct flat_group {
    using type = void;
};
template <typename C, typename Inner, typename M>
struct flat_group<json::NestedField<C, Inner, M>> {
    using type = Inner;
};

template <typename T>
struct is_string_map : std::false_type {};
template <typename V>
struct is_string_map<std::map<std::string, V>> : std::true_type {};

// A record read by hand whose codec describes its tagged forms (json::TaggedField).
template <typename T>
concept tagged_type = requires {
    json::Codec<T>::wire_name;
    json::Codec<T>::tag_key;
    json::Codec<T>::tags;
    json::Codec<T>::tag_fields;
};

template <typename T>
concept stand_in_type = requires {
    typename json::Codec<T>::wire_form;
};

class Model {
public:
    template <typename... Commands>
    void add_commands(const std::tuple<Commands...>& all) {
        std::apply([&](const auto&... command) { (add_command(command), ...); }, all);
    }

    template <typename Answer, typename... Args>
    void add_command(const commands::contract::Command<Answer, Args...>& command) {
        CommandModel model{std::string(command.name), {}, nullptr};
        std::apply([&](const auto&... arg) { (model.args.push_back(arg_model(arg)), ...); }, command.args);
        if constexpr (!std::is_void_v<Answer>) model.answer = type_of<Answer>(nullptr);
        commands_.push_back(std::move(model));
    }

    const std::vector<CommandModel>& commands() const { return commands_; }
    // In the order first met.
    const std::vector<RecordModel>& records() const { return records_; }
    const RecordModel& record(const std::string& name) const;
    // The named word sets, in the order first met.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& named_words() const { return named_words_; }
    const std::vector<TaggedModel>& tagged() const { return tagged_; }

private:
    template <typename T>
    ArgModel arg_model(const commands::contract::Arg<T>& arg) {
        return ArgModel{std::string(arg.key), type_of<T>(arg.words), json::is_optional<T>::value};
    }

    template <typename T>
    TypePtr type_of(const json::Words* words) {
        using K = Type::Kind;
        if constexpr (json::is_optional<T>::value) {
            return wrap(K::Nullable, type_of<typename T::value_type>(words));
        } else if constexpr (json::is_vector<T>::value) {
            return wrap(K::Array, type_of<typename T::value_type>(words));
        } else if constexpr (is_string_map<T>::value) {
            return wrap(K::Map, type_of<typename T::mapped_type>(words));
        } else if constexpr (is_channel<T>::value) {
            return channel_of(T{});
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
            return words ? words_type(*words) : basic(K::String);
        } else if constexpr (std::is_same_v<T, bool>) {
            return basic(K::Boolean);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return basic(K::Number);
        } else if constexpr (std::is_same_v<T, json::Value>) {
            return basic(K::Unknown);
        } else if constexpr (json::is_record<T>::value) {
            return record_type<T>();
        } else if constexpr (stand_in_type<T>) {
            return type_of<typename json::Codec<T>::wire_form>(words);
        } else if constexpr (tagged_type<T>) {
            return tagged_type_of<json::Codec<T>>(typeid(T));
        } else {
            static_assert(json::is_record<T>::value, "a type of the wire that the page's types cannot describe");
            return nullptr;
        }
    }

    template <typename M>
    TypePtr channel_of(commands::contract::Channel<M>) {
        return wrap(Type::Kind::Channel, type_of<M>(nullptr));
    }

    template <typename T>
    TypePtr record_type() {
        const std::string name(json::wire_name<T>());
        claim_name(name, typeid(T));
        auto type = std::make_shared<Type>(Type{Type::Kind::Record, name, {}, nullptr});
        if (has_record(name)) return type;
        records_.push_back(RecordModel{name, {}});
        std::size_t at = records_.size() - 1;
        std::vector<FieldModel> fields;
        std::apply([&](const auto&... f) { (fields.push_back(field_model(f)), ...); }, json::Record<T>::fields);
        records_[at].fields = std::move(fields);
        return type;
    }

    template <typename Codec>
    TypePtr tagged_type_of(std::type_index type) {
        const std::string name(Codec::wire_name);
        claim_name(name, type);
        if (!has_tagged(name)) {
            TaggedModel model{name, std::string(Codec::tag_key), {}};
            for (std::size_t i = 0; i < Codec::tags.size(); ++i) {
                std::vector<ArgModel> fields;
                for (const json::TaggedField& f : Codec::tag_fields[i])
                    fields.push_back(ArgModel{std::string(f.key), type_of<std::string>(f.words), f.optional});
                model.variants.emplace_back(std::string(Codec::tags[i]), std::move(fields));
            }
            tagged_.push_back(std::move(model));
        }
        return std::make_shared<Type>(Type{Type::Kind::Tagged, name, {}, nullptr});
    }

    template <typename F>
    FieldModel field_model(const F& f) {
        using Group = typename flat_group<F>::type;
        FieldModel model{std::string(f.key), type_of<typename F::member_type>(f.words), json::effective_rule(f), ""};
        if constexpr (!std::is_void_v<Group>) model.group = record_type<Group>()->name;
        return model;
    }

    static TypePtr basic(Type::Kind kind);
    static TypePtr wrap(Type::Kind kind, TypePtr inner);
    TypePtr words_type(const json::Words& words);
    bool has_record(const std::string& name) const;
    bool has_tagged(const std::string& name) const;
    // Two C++ types under one page name would give the page one type for both.
    void claim_name(const std::string& name, std::type_index type);

    std::vector<CommandModel> commands_;
    std::vector<RecordModel> records_;
    std::vector<std::pair<std::string, std::vector<std::string>>> named_words_;
    std::vector<TaggedModel> tagged_;
    std::map<std::string, std::type_index> claimed_;
};

// The model of every command of the program.
Model program_model();

}  // namespace brevanty::wire
