/*
 * Prints a float by one of three routes: whole values below ten million digit by digit, the rest
 * in fixed notation or as mantissa and exponent. Both of the latter start from seven significant
 * digits and lose their trailing zeros.
 */
#include "console/number_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace console {

namespace {

void dropTrailingZeros(Text& digits) {
    // Without a point the zeros belong to the number: 1000000.25 arrives here as "1000000".
    if (digits.find('.') == Text::npos) {
        return;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    if (!digits.empty() && digits.back() == '.') {
        digits.pop_back();
    }
}

}  // namespace

Text numberForm(float value) {
    Text sign = std::signbit(value) && value != 0.0f ? "-" : " ";
    double magnitude = std::fabs(static_cast<double>(value));
    if (std::isnan(value)) {
        return sign + "NaN";
    }
    if (std::isinf(value)) {
        return sign + "INF";
    }
    if (magnitude == 0.0) {
        return " 0";
    }
    if (magnitude < 1.0e7 && magnitude == std::floor(magnitude)) {
        // The common case: the sign place and up to seven digits.
        char form[8];
        // Filled from the back, since the lowest digit comes first. Zero has already returned; the
        // loop would give it no digit.
        char* start = std::end(form);
        for (long whole = static_cast<long>(magnitude); whole > 0; whole /= 10) {
            *--start = static_cast<char>('0' + whole % 10);
        }
        *--start = sign[0];
        return Text(start, std::end(form));
    }
    // Round to 7 significant digits first; the exponent of the rounded value decides the form.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", magnitude);
    int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    if (exponent >= -3 && exponent < 7) {
        char fixed[48];
        // The decimals make up seven significant digits: 0.25 has exponent -1, so seven decimals
        // give "0.2500000", trimmed to "0.25" and then ".25".
        std::snprintf(fixed, sizeof fixed, "%.*f", exponent >= 6 ? 0 : 6 - exponent, magnitude);
        Text digits = fixed;
        dropTrailingZeros(digits);
        if (digits.rfind("0.", 0) == 0) {
            digits.erase(0, 1);  // ".5", not "0.5"
        }
        return sign + digits;
    }
    Text mantissa(scientific, std::strchr(scientific, 'e'));
    dropTrailingZeros(mantissa);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + mantissa + tail;
}

}  // namespace console
