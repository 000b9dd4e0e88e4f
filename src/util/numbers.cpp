#include "util/numbers.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/script_error.hpp"
#include "util/convert.hpp"
#include "util/random.hpp"

namespace vorlune::util {
namespace {

// Doubles in [-2^63, 2^63) convert to int64_t; anything else (NaN, infinities,
// larger magnitudes) would be undefined behaviour, so callers check first.
constexpr double kInt64Low = -0x1p63;
constexpr double kInt64High = 0x1p63;

bool FitsInt64(double integral) { return integral >= kInt64Low && integral < kInt64High; }

// Text of a double independent of the locale: "nan", "inf", "1e+20".
std::string NumberText(double x) {
    if (std::isnan(x)) return "nan";  // whatever its sign bit
    return ShortestText(x);
}

// round and int are not guarded: a value with no 64-bit integer is a fault
// of the script and reaches it as an error it can catch.
int32_t ToInt32OrRaise(const char* function, double integral) {
    if (!FitsInt64(integral)) {
        throw core::ScriptError(std::string(function) + ": cannot convert " + NumberText(integral) +
                                " to an integer");
    }
    return WrapToInt32(integral);
}

// The 32-bit truncation floor and ceil start from; none when x has no 64-bit
// integer (both are guarded and then give 0).
std::optional<int32_t> Truncated32(double x) {
    double integral = std::trunc(x);
    if (!FitsInt64(integral)) return std::nullopt;
    return WrapToInt32(integral);
}

int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace

std::string ShortestText(double x) {
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
    // The fewest significant digits that read back as x ("%.*e" rounds to
    // nearest, so the first precision that round-trips is the shortest).
    char buffer[400];  // the longest whole number, 1.8e308, has 309 digits
    for (int precision = 0; precision <= 16; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, x);
        if (std::strtod(buffer, nullptr) == x) break;
    }
    std::string text = buffer;
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.') digits += text[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int n = static_cast<int>(digits.size());

    // Scientific: d[.ddd]e±XX; fixed: the digits around the point. The shorter wins, fixed on a tie, as std::to_chars chooses.
    std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "");
    const int magnitude = exponent < 0 ? -exponent : exponent;
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    std::string fixed;
    if (exponent >= 0) {
        if (n > exponent + 1) {
            fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
        } else {
            // A whole number is written exactly (2^63 is 9223372036854775808).
            std::snprintf(buffer, sizeof buffer, "%.0f", negative ? -x : x);
            fixed = buffer;
        }
    } else {
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

double Rnd() { return RandomReal(); }

// nearbyint rounds in the default mode, to nearest with ties to even.
int32_t Round(double x) { return ToInt32OrRaise("round", std::nearbyint(x)); }

int32_t Int(double x) { return ToInt32OrRaise("int", std::trunc(x)); }

double Sqrt(double x) { return x >= 0 ? std::sqrt(x) : 0.0; }  // false for NaN too

double Abs(double x) { return std::isnan(x) ? 0.0 : std::fabs(x); }

double Cos(double x) { return std::isfinite(x) ? std::cos(x) : 0.0; }

double Sin(double x) { return std::isfinite(x) ? std::sin(x) : 0.0; }

double Exp(double x) {
    if (std::isnan(x)) return 0.0;
    double y = std::exp(x);
    return std::isinf(y) ? 0.0 : y;  // overflow gives 0; underflow is already 0
}

double Floor(double x) {
    std::optional<int32_t> t = Truncated32(x);
    if (!t) return 0.0;
    return x - *t < 0 ? Wrap32(int64_t{*t} - 1) : *t;
}

double Ceil(double x) {
    std::optional<int32_t> t = Truncated32(x);
    if (!t) return 0.0;
    return x - *t > 0 ? Wrap32(int64_t{*t} + 1) : *t;
}

}  // namespace vorlune::util
