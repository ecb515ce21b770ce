/*
 * Gives each distinct id a dense number through open addressing with linear probing. The
 * constructor inserts the ids in the order given, and find probes the same way. Each slot also
 * stores the high half of the hash, so most mismatches skip the text comparison.
 */
#include "issues/id_index.h"

#include <bit>
#include <functional>

namespace brevanty::issues {

namespace {

uint64_t hash_of(std::string_view id) {
    return std::hash<std::string_view>{}(id);
}

}  // namespace

IdIndex::IdIndex(const std::vector<std::string_view>& ids, std::vector<uint32_t>* numbers) {
    // The size is at least twice the ids plus two, rounded up to a power of two, so an empty slot
    // always ends a probe; 5 ids give 12, rounded up to 16 slots.
    slots_.assign(std::bit_ceil(ids.size() * 2 + 2), Slot{});
    ids_.reserve(ids.size());
    if (numbers) numbers->reserve(ids.size());
    for (auto id : ids) {
        const uint64_t hash = hash_of(id);
        Slot& slot = slots_[slot_of(id, hash)];
        if (slot.number == empty_slot) {
            slot = {static_cast<uint32_t>(ids_.size()), static_cast<uint32_t>(hash >> 32)};
            ids_.push_back(id);
        }
        if (numbers) numbers->push_back(slot.number);
    }
}

std::size_t IdIndex::slot_of(std::string_view id, uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.number == empty_slot) return at;
        if (slot.hash == static_cast<uint32_t>(hash >> 32) && ids_[slot.number] == id) return at;
    }
}

std::optional<uint32_t> IdIndex::find(std::string_view id) const {
    // A default-constructed index has no slots to probe.
    if (slots_.empty()) return std::nullopt;
    const uint32_t number = slots_[slot_of(id, hash_of(id))].number;
    if (number == empty_slot) return std::nullopt;
    return number;
}

}  // namespace brevanty::issues
