/*
 * Keeps the GEDCOM text together with a bump arena for texts and view lists built while reading.
 * Small requests are carved from the newest 256 KiB block at the requested alignment, and a
 * request that no longer fits starts a fresh block. allocate only ever adds blocks, so earlier
 * returned views keep pointing at live bytes.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "gedcom/gedcom.h"

namespace brevanty {

namespace {

// Built texts are small (names, prefixed notes); they share blocks of this size.
constexpr std::size_t block_bytes = 256 * 1024;

std::string_view copy_joined(char* start, std::initializer_list<std::string_view> parts) {
    std::size_t used = 0;
    for (std::string_view part : parts) {
        // Empty parts skip memcpy because their data() may be null, which memcpy does not accept
        // even with a size of 0.
        if (!part.empty()) std::memcpy(start + used, part.data(), part.size());
        used += part.size();
    }
    return {start, used};
}

}  // namespace

GedcomTextStore::GedcomTextStore(std::string text) : text_(std::move(text)) {}

void* GedcomTextStore::allocate(std::size_t size, std::size_t alignment) {
    // Rounds up to a power-of-two alignment: with 5 bytes used and alignment 8, (5+7)&~7 gives 8.
    const std::size_t aligned = (block_used_ + alignment - 1) & ~(alignment - 1);
    if (blocks_.empty() || aligned + size > block_size_) {
        // Something larger than a block gets a block of its own; the open block stays open.
        if (size > block_bytes) {
            auto block = std::make_unique_for_overwrite<char[]>(size);
            void* start = block.get();
            // An oversized block is inserted before the last block, so the open block stays at the
            // back and keeps serving later requests.
            blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), std::move(block));
            return start;
        }
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_bytes));
        block_used_ = size;
        block_size_ = block_bytes;
        return blocks_.back().get();
    }
    block_used_ = aligned + size;
    return blocks_.back().get() + aligned;
}

std::string_view GedcomTextStore::keep(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    if (size == 0) return {};
    return copy_joined(static_cast<char*>(allocate(size, 1)), parts);
}

std::span<const std::string_view> GedcomTextStore::keep_list(std::span<const std::string_view> items) {
    if (items.empty()) return {};
    void* start = allocate(items.size_bytes(), alignof(std::string_view));
    // Copies the views themselves, not the bytes they point at, so the listed text must live as
    // long as the store.
    auto* copy = std::uninitialized_copy(items.begin(), items.end(), static_cast<std::string_view*>(start));
    return {copy - items.size(), items.size()};
}

}  // namespace brevanty
