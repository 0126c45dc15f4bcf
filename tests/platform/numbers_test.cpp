/*
 * Checks that text is read as numbers all or nothing: either the whole text fits and the results
 * are stored, or the call returns false and the variables keep what they held. Each case therefore
 * starts from known values and looks at them again after the call.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/numbers.h"

TEST(ReadNumber, TakesOnlyTextThatIsWhollyANumberInRange) {
    struct Case {
        const char* text;
        bool good;
        int value; // what the variable holds afterwards (it starts at 7)
    } cases[] = {
        {"12", true, 12},
        {"-3", true, -3},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"12x", false, 7},
        {"x12", false, 7},
        {"", false, 7},
        {" 12", false, 7},
        {"12 ", false, 7},
        {"2147483648", false, 7}, // one past int: not wrapped
        {"99999999999", false, 7},
        {"1.5", false, 7},
        {"-", false, 7},
    };
    for (const Case& c : cases) {
        int v = 7;
        EXPECT_EQ(ReadNumber(c.text, v), c.good) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
    uint32_t u = 5;
    EXPECT_FALSE(ReadNumber("-1", u)) << "a negative number is no unsigned one";
    EXPECT_EQ(u, 5u);
    float f = 0;
    EXPECT_TRUE(ReadNumber("-8100.25", f));
    // An exact comparison works because -8100.25 has an exact float value.
    EXPECT_EQ(f, -8100.25f);
    EXPECT_FALSE(ReadNumber("1.5.2", f));
}

// The number of pointers passed sets how many parts the text must have. "640x" must leave a at 1
// although its first part is good, so nothing may be stored until every part has been read.
TEST(ReadNumbers, WantsOneGoodNumberForEachPlace) {
    struct Case {
        const char* text;
        bool good;
        int a, b; // afterwards (they start at 1 and 2)
    } cases[] = {
        {"640x480", true, 640, 480}, {"-5x0", true, -5, 0},     {"640x", false, 1, 2},
        {"x480", false, 1, 2},       {"640", false, 1, 2},      {"640x480x3", false, 1, 2},
        {"640,480", false, 1, 2},    {"64a0x480", false, 1, 2},
    };
    for (const Case& c : cases) {
        int a = 1, b = 2;
        EXPECT_EQ(ReadNumbers(c.text, 'x', {&a, &b}), c.good) << c.text;
        EXPECT_EQ(a, c.a) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
    int one = 0;
    EXPECT_TRUE(ReadNumbers("30", ',', {&one}));
    EXPECT_EQ(one, 30);
}
