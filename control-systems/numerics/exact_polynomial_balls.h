#pragma once
// The exact polynomial, a real root's ball and the deciding precision under their former
// single name, for the sources that still include it by that name; new code includes the one
// it uses.

#include "numerics/deciding_precision.h"
#include "numerics/exact_polynomial.h"
#include "numerics/real_root_ball.h"
