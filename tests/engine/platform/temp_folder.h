// Moved to tests/support/temp_folder.h.
#pragma once
#include "tests/support/temp_folder.h"
