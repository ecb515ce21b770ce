/*
 * Forwards huge-page advice for one buffer to the file layer, adding advised_room.
 */
#include "issues/parallel.h"

#include "core/files.h"

namespace brevanty::issues::detail {

void advise_huge_pages(void* data, std::size_t size) {
    files::advise_huge_pages(data, size, advised_room);
}

}  // namespace brevanty::issues::detail
