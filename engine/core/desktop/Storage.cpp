#include "engine/core/Storage.h"

// The rename and the folder flush already made the file lasting.
void storage::Committed() {}
