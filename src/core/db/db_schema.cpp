#include "core/db/db_schema.h"

namespace ruzi {

bool DB_Ensure_Created() { return true; }

}  // namespace ruzi
