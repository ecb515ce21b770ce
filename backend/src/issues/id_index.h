// Numbers for a fixed set of record ids, found through an open-addressing hash table: one or two
// probes into contiguous memory per look-up, which matters when a large tree asks hundreds of
// thousands of times.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace brevanty::issues {

class IdIndex {
public:
    IdIndex() = default;

    // Every distinct id gets one number, 0 .. size()-1 in the order of first appearance; repeats
    // are allowed. The texts must outlive the index. When asked, `numbers` receives the number of
    // each given id, in the order given.
    explicit IdIndex(const std::vector<std::string_view>& ids, std::vector<uint32_t>* numbers = nullptr);

    std::optional<uint32_t> find(std::string_view id) const;
    std::string_view id(uint32_t number) const { return ids_[number]; }
    std::size_t size() const { return ids_.size(); }

private:
    static constexpr uint32_t empty_slot = UINT32_MAX;
    struct Slot {
        uint32_t number = empty_slot;
        uint32_t hash = 0;  // high half of the id's hash, checked before the text
    };
    // The slot holding the id, or the empty slot where it would go.
    std::size_t slot_of(std::string_view id, uint64_t hash) const;

    std::vector<std::string_view> ids_;
    std::vector<Slot> slots_;  // size a power of two, at most half full
};

}  // namespace brevanty::issues
