// The checker vocabulary shared by every family that checks its arguments
// in the layer: the option-letter comparisons and max1 are the records'
// terms (rvn/check_terms.hpp); the generator writes every test as a plain
// statement and derives the names, trace formats and positions itself.
#pragma once

#include <cstdint>

#include "rvn/check_terms.hpp"
#include "rvn/core/service.h"
#include "rvn/dims.hpp"
