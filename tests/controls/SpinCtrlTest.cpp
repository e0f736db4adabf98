// How the spin field reads its text as a number.
#include <gtest/gtest.h>

#include <climits>

#include "controls/SpinCtrl.h"

TEST(SpinCtrlText, ReadsLikeAtoiButHoldsHugeNumbersAtTheEnds)
{
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // no digit: "15x" gives 15, "- 4" gives 0. Numbers too large for an int stop at its limits.
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"42", 42},          {"  42", 42},      {"-7", -7},        {"+3", 3},
        {"007", 7},          {"15x", 15},       {"abc", 0},        {"", 0},
        {"x1", 0},           {"- 4", 0},        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},              {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpinCtrl::readNumber(c.text), c.number) << '"' << c.text << '"';
}
