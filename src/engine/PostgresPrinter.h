#pragma once

// The PostgreSQL names of Oracle's objects, for the callers that still
// include them from here; they live in PostgresNaming.h.
#include "PostgresNaming.h"
