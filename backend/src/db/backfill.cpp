#include "db/backfill.h"

namespace brevanty::db {

// Not written yet: older change rows keep their empty subject lists until it is.
Status backfill_change_subjects(Connection&) {
    return {};
}

}  // namespace brevanty::db
