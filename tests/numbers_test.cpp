// Number functions: rounding and truncation with the 32-bit wrap, the errors
// of round and int, and the guarded functions that give 0 instead of failing.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/script_error.hpp"
#include "support/engine_fixture.hpp"
#include "util/numbers.hpp"
#include "util/random.hpp"

namespace vorlune::test {
namespace {

// Inputs for the error and guarded cases; NaN and both infinities have no integer, so Round and
// Int must raise on them.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input with the 32-bit result expected from Round or Int.
struct IntCase {
    double x;
    int32_t expected;
};

TEST(Numbers, RoundGoesToNearestWithTiesToEvenAndWraps) {
    // Large inputs keep only the low 32 bits: 3000000000 - 2^32 = -1294967296, and -2147483649 +
    // 2^32 = 2147483647; ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const IntCase cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},     {-2.5, -2}, {-3.5, -4},
        {2.4, 2},   {2.6, 3},   {-2.6, -3}, {0.0, 0},   {-0.0, 0},     {1e-300, 0},
        {3000000000.0, -1294967296},          // low 32 bits of the 64-bit result
        {4294967296.0, 0},
        {2147483647.5, -2147483648},          // ties to even: 2147483648, wrapped
        {-2147483649.0, 2147483647},
        {-0x1p63, 0},                         // the lowest 64-bit integer still converts
        {0x1p63 - 1024, -1024},               // the highest double below 2^63
    };
    for (const IntCase& c : cases) EXPECT_EQ(util::Round(c.x), c.expected) << "round(" << c.x << ")";
}

TEST(Numbers, IntTruncatesTowardZeroAndWraps) {
    // Truncation drops the fraction before wrapping: -3000000000.5 becomes -3000000000, and adding
    // 2^32 gives 1294967296.
    const IntCase cases[] = {
        {2.7, 2},   {-2.7, -2},   {0.9, 0}, {-0.9, 0}, {2147483647.9, 2147483647},
        {3000000000.0, -1294967296}, {-3000000000.5, 1294967296}, {-0x1p63, 0},
    };
    for (const IntCase& c : cases) EXPECT_EQ(util::Int(c.x), c.expected) << "int(" << c.x << ")";
}

TEST(Numbers, RoundAndIntRaiseWhenThereIsNo64BitInteger) {
    // Each value is NaN, infinite or outside the signed 64-bit range; 2^63 and 1e19 both exceed
    // 2^63 - 1, so neither function may wrap them.
    for (double x : {kNaN, kInf, -kInf, 0x1p63, -0x1p64, 1e19, -1e300}) {
        EXPECT_THROW(util::Round(x), core::ScriptError) << x;
        EXPECT_THROW(util::Int(x), core::ScriptError) << x;
    }
    // A try block, not EXPECT_THROW, so the message text can be checked; FAIL marks the case where
    // Int returned instead of raising.
    try {
        util::Int(1e20);
        FAIL() << "no error";
    } catch (const core::ScriptError& e) {
        // The number in the message is written in shortest form, so 1e20 reads 1e+20.
        EXPECT_STREQ(e.what(), "int: cannot convert 1e+20 to an integer");
    }
}

// A function pointer with its name, so a failing case can say which function and input it was.
struct RealCase {
    double (*function)(double);
    const char* name;
    double x;
    double expected;
};

TEST(Numbers, GuardedFunctionsGiveZeroWhenTheComputationFails) {
    // Failed computations give 0: NaN, negative square roots, infinite inputs to cos and sin, and
    // exp that leaves the finite range. Floor and ceil also give 0 when the value has no 64-bit
    // integer, as with 1e300. Otherwise they wrap like Int, so ceil(2147483647.5) is 2147483648,
    // which wraps to -2147483648.
    const RealCase cases[] = {
        {util::Sqrt, "sqrt", 16, 4},        {util::Sqrt, "sqrt", -4, 0},     {util::Sqrt, "sqrt", kNaN, 0},
        {util::Sqrt, "sqrt", -kInf, 0},     {util::Sqrt, "sqrt", kInf, kInf},
        {util::Abs, "abs", -3.25, 3.25},    {util::Abs, "abs", -kInf, kInf}, {util::Abs, "abs", kNaN, 0},
        {util::Cos, "cos", 0, 1},           {util::Cos, "cos", kInf, 0},     {util::Cos, "cos", kNaN, 0},
        {util::Sin, "sin", 0, 0},           {util::Sin, "sin", -kInf, 0},    {util::Sin, "sin", M_PI / 2, 1},
        {util::Exp, "exp", 0, 1},           {util::Exp, "exp", 1000, 0},     {util::Exp, "exp", kInf, 0},
        {util::Exp, "exp", -1000, 0},       {util::Exp, "exp", -kInf, 0},    {util::Exp, "exp", kNaN, 0},
        {util::Exp, "exp", 709, std::exp(709.0)},
        {util::Floor, "floor", -0.5, -1},   {util::Floor, "floor", -2.5, -3}, {util::Floor, "floor", 2.5, 2},
        {util::Floor, "floor", -3, -3},     {util::Floor, "floor", 3000000000.0, -1294967296},
        {util::Floor, "floor", -2147483648.5, 2147483647},  // t - 1 wraps
        {util::Floor, "floor", 1e300, 0},   {util::Floor, "floor", kNaN, 0}, {util::Floor, "floor", -kInf, 0},
        {util::Ceil, "ceil", 0.2, 1},       {util::Ceil, "ceil", -2.5, -2},  {util::Ceil, "ceil", 3, 3},
        {util::Ceil, "ceil", -0.2, 0},      {util::Ceil, "ceil", 2147483647.5, -2147483648},  // t + 1 wraps
        {util::Ceil, "ceil", kInf, 0},      {util::Ceil, "ceil", kNaN, 0},
    };
    for (const RealCase& c : cases) {
        // Doubles are compared exactly, so exp(709) must equal std::exp bit for bit.
        EXPECT_EQ(c.function(c.x), c.expected) << c.name << "(" << c.x << ")";
    }
}

TEST(Numbers, RndDrawsTheRandomReal) {
    // Reseeding fixes the sequence, so each draw is an exact 32-bit integer over 2^32, a value in
    // [0, 1).
    util::SeedRandom(5489u);
    EXPECT_EQ(util::Rnd(), 3499211612.0 / 4294967296.0);
    EXPECT_EQ(util::Rnd(), 581869302.0 / 4294967296.0);
}

// Lua returns a chunk's error text prefixed with chunk name and line, while Eval returns a value's
// text.
class NumbersScript : public EngineTest {};

TEST_F(NumbersScript, RoundAndIntErrorsAreCatchableScriptErrors) {
    EXPECT_EQ(Lua("x = int(1/0)"), "test:1: int: cannot convert inf to an integer");
    EXPECT_EQ(Lua("\nx = round(0/0)"), "test:2: round: cannot convert nan to an integer");
    EXPECT_EQ(Lua("x = round(-1e19)"), "test:1: round: cannot convert -1e+19 to an integer");
    // pcall shows the error is an ordinary script error, and the last line checks wrapping and
    // ties-to-even through the script API.
    LuaOk("local ok, message = pcall(round, 1/0)\n"
          "assert(not ok and message:find('round: cannot convert inf to an integer', 1, true))\n"
          "assert(int(3000000000) == -1294967296 and round(2.5) == 2 and round(-2.5) == -2)");
}

TEST_F(NumbersScript, ResultsAndUsageThroughTheScriptApi) {
    EXPECT_EQ(Eval("sqrt(-4)"), "0");
    EXPECT_EQ(Eval("exp(1000)"), "0");
    EXPECT_EQ(Eval("floor(-0.5)"), "-1");
    // The string '0.2' is read as a number, so ceil gives 1.
    EXPECT_EQ(Eval("ceil('0.2')"), "1");
    EXPECT_EQ(Eval("abs('x')"), "0");  // a non-number reads as 0
    EXPECT_EQ(Lua("abs(1, 2)"), "test:1: Usage: abc (number)");
    EXPECT_EQ(Lua("round()"), "test:1: Usage: round (number)");
    EXPECT_EQ(Lua("int(1, 2)"), "test:1: Usage: int (number)");
    // Extra arguments to rnd are accepted and ignored, unlike abs and int.
    LuaOk("local r = rnd(1, 2, 3) assert(r >= 0 and r < 1)");
}

}  // namespace
}  // namespace vorlune::test

// The number text of error messages is written without std::to_chars (the
// web build's C++ library lacks it for doubles); it must read the same.
TEST(ShortestText, MatchesToChars) {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 100.0, 1e15, 1e16, 1e17, 1e20, -1e20, 1e21, 1e22,
                                  123456789.0, 1.5e-7, 0.001, 0.0001, 1e-5, 5e-324, 1.7976931348623157e308,
                                  9.2233720368547758e18, -9.2233720368547758e18, 1.8446744073709552e19,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // 1.25 times each power of ten from 1e-30 to 1e30 covers every exponent where the output
    // switches between fixed and exponent form.
    for (int e = -30; e <= 30; ++e) values.push_back(std::pow(10.0, e) * 1.25);
    uint64_t bits = 0x9E3779B97F4A7C15u;
    // Each step is a xorshift of the 64-bit state, giving a fixed pseudo-random spread of bit
    // patterns on every run.
    for (int i = 0; i < 20000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double x;
        // The raw bits become a double, which reaches subnormals and infinities; NaNs are left
        // out.
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isnan(x)) values.push_back(x);
        // An arithmetic shift by 0 to 59 bits yields whole numbers of many sizes, both signs
        // included.
        values.push_back(static_cast<double>(static_cast<int64_t>(bits) >> (bits % 60)));
    }
    for (double x : values) {
        char buffer[64];
        // With no format given, to_chars writes the shortest text that reads back as the same
        // double.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
        ASSERT_EQ(vorlune::util::ShortestText(x), std::string(buffer, result.ptr)) << x;
    }
}
