#include "issues/id_index.h"

#include <bit>
#include <functional>

namespace brevanty::issues {

namespace {

uint64_t hash_of(std::string_view id) {
    return std::hash<std::string_view>{}(id);
}

}  // namespace

IdIndex::IdIndex(const std::vector<std::string_view>& ids) {
    slots_.assign(std::bit_ceil(ids.size() * 2 + 2), empty_slot);
    ids_.reserve(ids.size());
    hashes_.reserve(ids.size());
    for (auto id : ids) {
        const uint64_t hash = hash_of(id);
        const std::size_t slot = slot_of(id, hash);
        if (slots_[slot] != empty_slot) continue;
        slots_[slot] = static_cast<uint32_t>(ids_.size());
        ids_.push_back(id);
        hashes_.push_back(static_cast<uint32_t>(hash));
    }
}

std::size_t IdIndex::slot_of(std::string_view id, uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t number = slots_[slot];
        if (number == empty_slot) return slot;
        if (hashes_[number] == static_cast<uint32_t>(hash) && ids_[number] == id) return slot;
    }
}

std::optional<uint32_t> IdIndex::find(std::string_view id) const {
    if (slots_.empty()) return std::nullopt;
    const uint32_t number = slots_[slot_of(id, hash_of(id))];
    if (number == empty_slot) return std::nullopt;
    return number;
}

}  // namespace brevanty::issues
