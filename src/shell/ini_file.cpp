/*
 * Holds a settings file as its lines of text and searches them again on each lookup, so comments,
 * unknown keys and the order of lines survive a write. Opening splits the text into lines; reading
 * and writing both find the section first and then the key inside it. Writes change only the lines
 * in memory and set Changed, and nothing reaches the disk until SaveIniFile joins the lines again.
 * A file marked Unreadable makes that save refuse, so content that could not be read is not
 * overwritten.
 */
#include "shell/ini_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/file_paths.h"
#include "platform/file_replace.h"

namespace {
const char* const Blanks = " \t\r\n\f\v";

std::string Trim(const std::string& s) {
    size_t first = s.find_first_not_of(Blanks);
    if (first == std::string::npos)
        return {};
    size_t last = s.find_last_not_of(Blanks);
    return s.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A file saved by a Windows editor may start with a byte-order mark; it is
// kept in the file but is no part of the first line's name.
std::string WithoutMark(const std::string& line) {
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return line.substr(3);
    return line;
}

// The name of the section a line opens, if it opens one.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = Trim(WithoutMark(line));
    if (t.size() < 2 || t.front() != '[')
        return false;
    // The first ] closes the name and the rest of the line is ignored: "[Linux] ; mine" opens
    // Linux.
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// The key of a key=value line (comments and other lines have none).
bool KeyName(const std::string& line, std::string& key, std::string& value) {
    std::string t = WithoutMark(line);
    // Splits at the first =, so a value may hold more of them. A ; after the value is part of it:
    // "a=5 ; x" gives "5 ; x".
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(t.substr(0, eq));
    if (key.empty() || key.front() == ';')
        return false;
    value = Trim(t.substr(eq + 1));
    return true;
}

// Lines [begin, end) of the first section of that name; false if none.
bool FindSection(const IniFile& ini, const std::string& section, size_t& begin, size_t& end) {
    std::string name;
    for (size_t i = 0; i < ini.Lines.size(); ++i) {
        if (!SectionName(ini.Lines[i], name) || !SameName(name, section))
            continue;
        begin = i + 1;
        end = begin;
        // The scan reuses name, which is no longer needed once the section has matched. With the
        // lines [A], x=1, [B], section A gives begin 1 and end 2; a section without lines gives
        // begin equal to end.
        while (end < ini.Lines.size() && !SectionName(ini.Lines[end], name))
            ++end;
        return true;
    }
    return false;
}

bool FindKeyLine(const IniFile& ini, size_t begin, size_t end, const std::string& key,
                 size_t& line) {
    std::string k, v;
    for (size_t i = begin; i < end; ++i) {
        // The first of several equal keys wins, for reading and writing alike.
        if (KeyName(ini.Lines[i], k, v) && SameName(k, key)) {
            line = i;
            return true;
        }
    }
    return false;
}

// Takes digits only, without sign or blanks, and fails on an empty string. After a failure value
// may hold a partial result.
bool ParseDigits(const std::string& s, int base, uint64_t limit, uint64_t& value) {
    if (s.empty())
        return false;
    value = 0;
    for (unsigned char c : s) {
        int d;
        if (std::isdigit(c)) {
            d = c - '0';
        } else if (base == 16 && std::isxdigit(c)) {
            d = std::tolower(c) - 'a' + 10;
        } else {
            return false;
        }
        if (d >= base)
            return false;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checked after each digit, so value is at most limit before the next step; with the
        // callers' limits of 32 bits or less the multiplication cannot overflow 64.
        if (value > limit)
            return false;
    }
    return true;
}

// Keeps a value on its own line whatever the caller hands in.
std::string OneLine(const std::string& value) {
    std::string s = value;
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return s;
}

// In the words of the read-only file's message.
std::string UnreadableReason(FileRead read) {
    switch (read) {
    case FileRead::NotAFile:
        return "the file is not a plain file, so it was left as it is";
    case FileRead::TooLarge:
        return "the file is larger than " + std::to_string(IniFileLimit >> 20) +
               " MB, more than any settings file holds, so it was left as it is";
    default:
        return "the file is there but could not be read, so it was left as it is";
    }
}

std::string LineEnd(const IniFile& ini) {
    return ini.CrLf ? "\r\n" : "\n";
}

} // namespace

IniFile OpenIniFile(const std::string& path) {
    IniFile ini;
    ini.Path = path;
    // Asked first without opening anything: a link that leads nowhere is no
    // file, and the save then says what is wrong with the link.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return ini;
    std::string text;
    const FileRead read = ReadPlainFile(path, text, IniFileLimit);
    // A file that vanished since the check counts as missing, not unreadable, so a later save is
    // not refused.
    if (read == FileRead::Read || read == FileRead::Missing)
        return ParseIniText(path, text);
    ini.Unreadable = true;
    ini.WhyUnreadable = UnreadableReason(read);
    return ini;
}

IniFile ParseIniText(const std::string& path, const std::string& text) {
    IniFile ini;
    ini.Path = path;
    size_t start = 0;
    // A newline at the very end opens no further line: "a\nb\n" and "a\nb" both give two lines,
    // and the save ends the last one either way.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // The first line alone decides the line end for the whole file. The \r is dropped from
            // every line, so a mixed file is saved with one kind.
            if (ini.Lines.empty())
                ini.CrLf = true;
        }
        ini.Lines.push_back(line);
        start = nl + 1;
    }
    return ini;
}

bool FindIniValue(const IniFile& ini, const std::string& section, const std::string& key,
                  std::string& value) {
    size_t begin, end, line;
    if (!FindSection(ini, section, begin, end) || !FindKeyLine(ini, begin, end, key, line)) {
        return false;
    }
    std::string k;
    KeyName(ini.Lines[line], k, value);
    // Cuts only the copy handed out; the line in ini keeps its full value.
    if (value.size() > IniValueLimit)
        value.resize(IniValueLimit);
    return true;
}

std::string ReadIniString(const IniFile& ini, const std::string& section, const std::string& key,
                          const std::string& fallback) {
    std::string value;
    // A key with nothing after the = is found and gives the empty string, not the fallback.
    return FindIniValue(ini, section, key, value) ? value : fallback;
}

bool ParseIniInteger(const std::string& text, int32_t& value) {
    uint64_t magnitude = 0;
    // "0x1F" is hexadecimal as it stands; a sign may only come before "$".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (!ParseDigits(text.substr(2), 16, 0xFFFFFFFFull, magnitude))
            return false;
        // Values above 0x7FFFFFFF wrap to negative ones: 0xFFFFFFFF is -1.
        value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        return true;
    }
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i < text.size() && text[i] == '$') {
        // Hexadecimal spells the 32 bits, so $FFFFFFFF is -1.
        if (!ParseDigits(text.substr(i + 1), 16, 0xFFFFFFFFull, magnitude))
            return false;
        uint32_t bits = static_cast<uint32_t>(magnitude);
        // Negated as unsigned, where wrapping is defined: -$10 gives -16, and -$80000000 does not
        // overflow.
        if (negative)
            bits = 0u - bits;
        value = static_cast<int32_t>(bits);
        return true;
    }
    // Negative numbers reach one further, to -2147483648. That magnitude does not fit int32_t, so
    // the sign is applied in 64 bits below. A lone sign fails here for want of digits.
    if (!ParseDigits(text.substr(i), 10, negative ? 2147483648ull : 2147483647ull, magnitude)) {
        return false;
    }
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                     : static_cast<int32_t>(magnitude);
    return true;
}

int32_t ReadIniInteger(const IniFile& ini, const std::string& section, const std::string& key,
                       int32_t fallback) {
    std::string text;
    int32_t value;
    // Text that is only partly a number, such as "12ms", gives the fallback just as a missing key
    // does.
    if (!FindIniValue(ini, section, key, text) || !ParseIniInteger(text, value))
        return fallback;
    return value;
}

void WriteIniString(IniFile& ini, const std::string& section, const std::string& key,
                    const std::string& value) {
    std::string clean = OneLine(value);
    size_t begin, end, line;
    if (!FindSection(ini, section, begin, end)) {
        if (!ini.Lines.empty() && !Trim(ini.Lines.back()).empty())
            ini.Lines.push_back("");
        ini.Lines.push_back("[" + section + "]");
        ini.Lines.push_back(key + "=" + clean);
        ini.Changed = true;
        return;
    }
    if (FindKeyLine(ini, begin, end, key, line)) {
        // The key keeps its own spelling and its place in the file.
        std::string& text = ini.Lines[line];
        std::string k, old;
        KeyName(text, k, old);
        // An equal value leaves the line untouched and Changed as it was: writing 5 over "Size =
        // 5" keeps the spaces, while writing 7 makes it "Size=7".
        if (old != Trim(clean)) {
            text = k + "=" + clean;
            ini.Changed = true;
        }
        return;
    }
    // A new key goes after the section's last line that holds anything, so
    // blank lines between sections stay where they were.
    size_t at = end;
    // With [A], x=1, a blank line and [B], at goes from 3 to 2 and the new key lands right under
    // x=1. In a section of blank lines only it stops at begin, under the header.
    while (at > begin && Trim(ini.Lines[at - 1]).empty())
        --at;
    ini.Lines.insert(ini.Lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + clean);
    ini.Changed = true;
}

void WriteIniInteger(IniFile& ini, const std::string& section, const std::string& key,
                     int32_t value) {
    WriteIniString(ini, section, key, std::to_string(value));
}

bool SaveIniFile(const IniFile& ini, std::string& error) {
    if (ini.Unreadable) {
        error = ini.WhyUnreadable.empty() ? UnreadableReason(FileRead::Failed) : ini.WhyUnreadable;
        return false;
    }
    std::string text;
    for (const std::string& line : ini.Lines)
        text += line + LineEnd(ini);
    return ReplaceFile(ini.Path, text, error);
}
