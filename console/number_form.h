// The printed form of a number.
#pragma once

#include "console/text.h"

namespace console {

// A sign place ("-" below zero, a blank otherwise) and the value to 7 significant digits, no
// trailing blank. Whole values below 10,000,000 print as plain digits; other values print in
// fixed notation without a leading zero (".5", "-.25") when 0.001 <= |value| < 10,000,000, and
// otherwise as a mantissa and a two-digit exponent ("1E+07", "1.234568E+07", "5E-04"), with
// trailing zeros of the mantissa dropped.
Text numberForm(float value);

}  // namespace console
