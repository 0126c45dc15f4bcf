#pragma once
// Numbers in text that comes from outside: a recording, a script, the
// command line. The whole text must be the number (decimal, a '-' allowed,
// within the type's range); anything else is refused and the value is left
// as it was. Unlike sscanf and atoi, "12x", "" and a number too large for
// its type are refused, not read as something else.
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <system_error>

template <class T> bool ReadNumber(std::string_view text, T& value) {
    T read{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, read);
    if (error != std::errc{} || at != end)
        return false;
    value = read;
    return true;
}

// One number for each place, one separator between each: "640x480", "3,30".
// Nothing is written unless all of them are good.
template <class T>
bool ReadNumbers(std::string_view text, char separator, std::initializer_list<T*> places) {
    T read[8];
    if (places.size() == 0 || places.size() > std::size(read))
        return false;
    size_t n = 0;
    for (;;) {
        const size_t cut = text.find(separator);
        if (n == places.size() || !ReadNumber(text.substr(0, cut), read[n]))
            return false;
        ++n;
        if (cut == std::string_view::npos)
            break;
        text.remove_prefix(cut + 1);
    }
    if (n != places.size())
        return false;
    n = 0;
    for (T* place : places)
        *place = read[n++];
    return true;
}
