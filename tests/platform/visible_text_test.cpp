// Text from outside quoted in a message: control characters and broken
// UTF-8 become escapes, everything else stands as it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/visible_text.h"

TEST(VisibleText, ShowsControlCharactersAndBrokenBytesAsEscapes) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"3DO\\robot.3do", "3DO\\robot.3do"},
        {"", ""},
        {"\x1b[2J", "\\x1B[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7F"},
        {"tab\there\nnew\rline", "tab\\there\\nnew\\rline"},
        {"\x07\x08\x1f", "\\x07\\x08\\x1F"},
        // UTF-8: letters stand, C1 controls (U+0080..U+009F) are escaped.
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae"},
        {"\xc2\x9b"
         "2J",
         "\\u009B2J"},
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\u0080\\u009F\xc2\xa0"},
        // Bytes that are no UTF-8: a lone continuation, an overlong form,
        // a surrogate, a value past U+10FFFF, a sequence cut short.
        {"\x80", "\\x80"},
        {"\xc0\xaf", "\\xC0\\xAF"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xe6\x97", "\\xE6\\x97"},
        {"\xe6\x97x", "\\xE6\\x97x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(VisibleText(c.text), c.shown);
    }
}
