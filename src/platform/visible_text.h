#pragma once
// Text from outside (a file's name, a word of a recording) quoted in a
// message that reaches a terminal or a dialog: its control characters are
// shown as escapes, so a name that holds ESC [ 2 J clears nobody's screen.
#include <string>
#include <string_view>

// The text with every control character (C0, DEL, C1) and every byte that
// is not part of well-formed UTF-8 written as \xNN (\uNNNN for a C1 code
// point); tab, line feed and carriage return as \t, \n and \r. Everything
// else, a backslash included, stands as it is, so "PCX\INTRO.PCX" reads the
// same and so does a name in any language.
std::string VisibleText(std::string_view text);
