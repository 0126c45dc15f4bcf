/*
 * Checks how settings text is parsed, looked up, edited and written back to disk. Read and edit
 * cases turn a string into an in-memory IniFile through a short-lived file, then query it or
 * compare its lines with the expected text. Save cases work in a private temporary folder, because
 * there the bytes on disk, the file mode, the links and the number of folder entries matter too.
 * In those cases the order is open, change in memory, save, then inspect the folder or open the
 * file again. Most tests loop over a table, and SCOPED_TRACE names the row that failed.
 */
#include "shell/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The text goes through a real file so that OpenIniFile does the parsing. Binary mode keeps "\r\n"
// and the byte-order mark exact, and the process id keeps test processes running side by side out
// of each other's file. The unnamed stream is destroyed at the end of its statement, so the text
// is flushed before the file is opened. The file is gone on return, so callers work with the
// result in memory.
IniFile FromText(const std::string& text) {
    fs::path p = fs::temp_directory_path() / ("vantor-ini-" + std::to_string(getpid()) + ".ini");
    std::ofstream(p, std::ios::binary) << text;
    IniFile ini = OpenIniFile(p.string());
    fs::remove(p);
    return ini;
}

// Ends each line with "\n" whatever ini.CrLf says, so expected texts built on this can't tell
// line-end styles apart, nor whether the last line had an end. No lines give an empty string.
std::string Joined(const IniFile& ini) {
    std::string s;
    for (const std::string& line : ini.Lines)
        s += line + "\n";
    return s;
}

// Owns a fresh folder for the length of a test or of one table row. Path stays empty if the folder
// could not be made.
struct TempFolder {
    fs::path Path;
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string rather
        // than a literal.
        std::string t = (fs::temp_directory_path() / "vantor-ini-XXXXXX").string();
        if (mkdtemp(t.data()))
            Path = t;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken write permission off the folder, and without it an ordinary user
        // can't delete the entries inside. The error_code overloads keep filesystem errors from
        // being thrown out of the destructor.
        fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(Path, ec);
    }
    // Returns the exact bytes. A file that can't be opened gives an empty string, so comparing
    // with non-empty text also proves that the file exists.
    std::string Read(const std::string& name) const {
        std::ifstream in(Path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Counts direct children only: a subfolder or a link is one entry, whatever lies behind it.
    size_t Entries() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(Path))
            ++n;
        return n;
    }
};
} // namespace

TEST(IniInteger, ReadsDecimalHexAndSigns) {
    struct Case {
        const char* text;
        bool valid;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"+7", true, 7},
        {"-15", true, -15},
        {"0x3", true, 3},
        {"0X1f", true, 31},
        {"0xFFFFFFFF", true, -1}, // hexadecimal spells the bits
        {"$10", true, 16},
        {"-$10", true, -16},
        {"$ff", true, 255},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"0x100000000", false, 0},
        {"0x", false, 0}, // too short to be hexadecimal, and not decimal either
        {"0x-5", false, 0},
        {"-0x5", false, 0},
        {"$", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"yes", false, 0},
        {"0xG", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects 12345, so a valid row passes only if the parser really stores its result.
        // After a rejected text v is not checked.
        int32_t v = 12345;
        EXPECT_EQ(ParseIniInteger(c.text, v), c.valid);
        if (c.valid) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(IniRead, FindsKeysWithoutRegardToCase) {
    // The rows below depend on this layout: Sound occurs twice in one section, Mode occurs in two
    // sections, and [Config] comes back at the end with a key that the first one lacks.
    IniFile ini = FromText("; a comment=not a key\r\n"
                           "[Config]\r\n"
                           "Sound=yes\r\n"
                           "  Mode = 3  \r\n"
                           "Empty=\r\n"
                           "Sound=no\r\n"
                           "=orphan\r\n"
                           "[ save ]\r\n"
                           "LEVEL=0x0C\r\n"
                           "[Other]\r\n"
                           "Mode=9\r\n"
                           "[config]\r\n"
                           "Texture=yes\r\n");
    struct Case {
        const char *section, *key;
        bool found;
        const char* value;
    } cases[] = {
        {"Config", "Sound", true, "yes"}, // the first of two wins
        {"CONFIG", "sound", true, "yes"},
        {"Config", "Mode", true, "3"}, // blanks around names and values go
        {"Config", "Empty", true, ""},
        {"Save", "Level", true, "0x0C"},
        {"Other", "Mode", true, "9"},     // a key belongs to its own section only
        {"Config", "Texture", false, ""}, // a second [Config] is not looked at
        {"Config", "Missing", false, ""},
        {"Nowhere", "Sound", false, ""},
        {"", "a comment", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        std::string v;
        EXPECT_EQ(FindIniValue(ini, c.section, c.key, v), c.found);
        if (c.found) {
            EXPECT_EQ(v, c.value);
        }
    }
    // The stored text is 0x0C, so this also shows that the integer reader takes hexadecimal: 12,
    // not the default -1.
    EXPECT_EQ(ReadIniInteger(ini, "save", "level", -1), 12);
    EXPECT_EQ(ReadIniInteger(ini, "Config", "Sound", -1), -1); // not a number: the default
    EXPECT_EQ(ReadIniString(ini, "Config", "Missing", "dflt"), "dflt");
    EXPECT_TRUE(ini.CrLf);
}

TEST(IniRead, EdgesOfTheText) {
    // A byte-order mark before the first section, a last line without an
    // end, and a value longer than the buffer.
    std::string longValue(3000, 'x');
    // The "[" also ends the last hex escape. A hex digit straight after \xBF would be taken into
    // the escape.
    IniFile ini = FromText("\xEF\xBB\xBF[Config]\nKey=" + longValue + "\nLast=1");
    // The 3000 characters are cut to IniValueLimit, and the key after them must still be found.
    // The row needs a limit of no more than 3000.
    EXPECT_EQ(ReadIniString(ini, "Config", "Key", "").size(), IniValueLimit);
    EXPECT_EQ(ReadIniInteger(ini, "Config", "Last", 0), 1);
    EXPECT_FALSE(ini.CrLf);
    // A file that does not exist opens as an empty IniFile, so lookups fall back to their
    // defaults.
    IniFile missing = OpenIniFile("/nonexistent/folder/Vantor.Ini");
    EXPECT_TRUE(missing.Lines.empty());
    EXPECT_EQ(ReadIniInteger(missing, "Config", "Mode", 2), 2);
}

// A replaced line keeps the key's spelling but loses the blanks around "=": "sound = no" becomes
// "sound=yes". A new key goes before the blank line that closes its section, and a new section
// gets a blank line in front unless the file was empty. In a value "\r" and "\n" each become one
// space, so "a\r\n[Save]" can't start a section.
TEST(IniWrite, ChangesOnlyTheLinesOfItsKeys) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
        bool changed;
    } cases[] = {
        {"replaced in place, spelling kept", "; mine\n[Config]\nsound = no\nMode=2\n", "config",
         "Sound", "yes", "; mine\n[Config]\nsound=yes\nMode=2\n", true},
        {"same value leaves the line alone", "[Config]\nSound = yes\n", "Config", "Sound", "yes",
         "[Config]\nSound = yes\n", false},
        {"appended after the section's last entry", "[Config]\nA=1\n\n[Save]\nLevel=3\n", "Config",
         "B", "2", "[Config]\nA=1\nB=2\n\n[Save]\nLevel=3\n", true},
        {"appended to the last section", "[Save]\nLevel=3\n", "Save", "Code", "77",
         "[Save]\nLevel=3\nCode=77\n", true},
        {"a new section at the end", "[Config]\nA=1\n", "Save", "Level", "4",
         "[Config]\nA=1\n\n[Save]\nLevel=4\n", true},
        {"a new file", "", "Config", "A", "1", "[Config]\nA=1\n", true},
        {"a line end in a value stays on its line", "[Config]\n", "Config", "Key", "a\r\n[Save]",
         "[Config]\nKey=a  [Save]\n", true},
        {"foreign sections and odd lines stay", "[Stereoscopic RED/GREEN]\nRRed=9\nnot a key\n",
         "Config", "A", "1", "[Stereoscopic RED/GREEN]\nRRed=9\nnot a key\n\n[Config]\nA=1\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = FromText(c.before);
        WriteIniString(ini, c.section, c.key, c.value);
        EXPECT_EQ(Joined(ini), c.after);
        // Writing the value a key already has must not set Changed, even where the line's spacing
        // differs from what a write would produce.
        EXPECT_EQ(ini.Changed, c.changed);
    }
}

TEST(IniSave, WritesAWholeFileAndKeepsItsLineEnds) {
    TempFolder dir;
    // With an empty Path the file names below would be relative to the current directory.
    ASSERT_FALSE(dir.Path.empty());
    std::string path = (dir.Path / "Vantor.Ini").string();
    std::ofstream(path, std::ios::binary) << "[Config]\r\nMode=1\r\n";
    // An uncommon mode, so that the check after the save shows it was carried over and not just
    // the default for new files.
    chmod(path.c_str(), 0640);
    IniFile ini = OpenIniFile(path);
    WriteIniInteger(ini, "Config", "Mode", 3);
    WriteIniInteger(ini, "Save", "Level", -4);
    std::string error;
    ASSERT_TRUE(SaveIniFile(ini, error)) << error;
    // The added blank line, section and key use "\r\n" as well, following the style found when the
    // file was opened.
    EXPECT_EQ(dir.Read("Vantor.Ini"), "[Config]\r\nMode=3\r\n\r\n[Save]\r\nLevel=-4\r\n");
    EXPECT_EQ(dir.Entries(), 1u); // no temporary file left behind
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadIniInteger(OpenIniFile(path), "save", "LEVEL", 0), -4);
}

TEST(IniSave, AReadOnlyFolderFailsAndKeepsTheOldFile) {
    TempFolder dir;
    std::string path = (dir.Path / "Vantor.Ini").string();
    std::ofstream(path, std::ios::binary) << "[Config]\nMode=1\n";
    // Replaces the folder's mode with read and search only: the file can still be opened and
    // listed, but no entry can be created, renamed or removed. The file itself stays writable, so
    // the failure comes from the folder.
    fs::permissions(dir.Path, fs::perms::owner_read | fs::perms::owner_exec);
    IniFile ini = OpenIniFile(path);
    // Permissions do not stop the superuser; a folder of /proc does.
    if (geteuid() == 0)
        ini.Path = "/proc/self/Vantor.Ini";
    WriteIniInteger(ini, "Config", "Mode", 3);
    std::string error;
    EXPECT_FALSE(SaveIniFile(ini, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Read("Vantor.Ini"), "[Config]\nMode=1\n");
    EXPECT_EQ(dir.Entries(), 1u);
}

// Replacing Vantor.Ini by name would turn the link into a plain file and leave the real one stale.
// The save has to follow the links to their end, even when the last target does not exist yet.
TEST(IniSave, ALinkStaysALinkAndTheFileBehindItIsWritten) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links; // made in order: link, target
        const char* file;                                       // where the text must go
        bool exists; // that file is there before the save
    } cases[] = {
        {"to a file", {{"Vantor.Ini", "kept/real.ini"}}, "kept/real.ini", true},
        {"to a file not made yet", {{"Vantor.Ini", "kept/real.ini"}}, "kept/real.ini", false},
        {"a chain, the last not made yet",
         {{"kept/second.ini", "real.ini"},
          {"first.ini", "kept/second.ini"},
          {"Vantor.Ini", "first.ini"}},
         "kept/real.ini",
         false},
        {"by its whole path", {{"Vantor.Ini", "<dir>/kept/real.ini"}}, "kept/real.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        fs::create_directory(dir.Path / "kept");
        // Without this file the link dangles and opens as empty, so the write creates section and
        // key from nothing. With it Mode goes from 1 to 3. Both ways end in the same text, hence
        // one expectation for all rows.
        if (c.exists)
            std::ofstream(dir.Path / c.file, std::ios::binary) << "[Config]\nMode=1\n";
        for (auto [link, target] : c.links) {
            std::string to = target;
            // Tests for a prefix. The folder's name is known only at run time, so the table writes
            // "<dir>" for it, and substr(5) keeps "/kept/real.ini".
            if (to.rfind("<dir>", 0) == 0)
                to = dir.Path.string() + to.substr(5);
            // A relative target is resolved from the folder that holds the link: "real.ini" in
            // kept/second.ini means kept/real.ini. The target need not exist.
            fs::create_symlink(to, dir.Path / link);
        }
        IniFile ini = OpenIniFile((dir.Path / "Vantor.Ini").string());
        WriteIniInteger(ini, "Config", "Mode", 3);
        std::string error;
        ASSERT_TRUE(SaveIniFile(ini, error)) << error;
        for (auto [link, target] : c.links)
            EXPECT_TRUE(fs::is_symlink(dir.Path / link)) << link;
        EXPECT_EQ(dir.Read(c.file), "[Config]\nMode=3\n");
        EXPECT_EQ(
            ReadIniInteger(OpenIniFile((dir.Path / "Vantor.Ini").string()), "Config", "Mode", 0),
            3);
    }
}

// The folder stays writable here, so renaming a new file over the read-only one would succeed. The
// refusal must therefore come from looking at the file's own mode.
TEST(IniSave, AReadOnlyFileOrALinkThatLeadsNowhereIsLeftAlone) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;
        const char* readOnly; // a file made read-only, or nullptr
        const char* reason;   // part of the error
    } cases[] = {
        {"a read-only file", {}, "Vantor.Ini", "read-only"},
        {"a link to a read-only file", {{"Vantor.Ini", "real.ini"}}, "real.ini", "read-only"},
        {"links in a loop",
         {{"Vantor.Ini", "other.ini"}, {"other.ini", "Vantor.Ini"}},
         nullptr,
         "link"},
        {"a link to itself", {{"Vantor.Ini", "Vantor.Ini"}}, nullptr, "link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        if (c.readOnly) {
            // Written before the mode is set, since an ordinary user can't open a 0444 file for
            // writing.
            std::ofstream(dir.Path / c.readOnly, std::ios::binary) << "[Config]\nMode=1\n";
            fs::permissions(dir.Path / c.readOnly, fs::perms(0444));
        }
        for (auto [link, target] : c.links)
            fs::create_symlink(target, dir.Path / link);
        // Taken before the save because rows start with different counts: one entry for the lone
        // file or the self-link, two for the others.
        size_t entries = dir.Entries();
        IniFile ini = OpenIniFile((dir.Path / "Vantor.Ini").string());
        WriteIniInteger(ini, "Config", "Mode", 3);
        std::string error;
        EXPECT_FALSE(SaveIniFile(ini, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(dir.Entries(), entries); // nothing added, nothing replaced
        // is_symlink looks at the link itself, so it also works on a loop that can't be resolved.
        for (auto [link, target] : c.links)
            EXPECT_TRUE(fs::is_symlink(dir.Path / link)) << link;
        if (c.readOnly) {
            EXPECT_EQ(dir.Read(c.readOnly), "[Config]\nMode=1\n");
            EXPECT_EQ(fs::status(dir.Path / c.readOnly).permissions(), fs::perms(0444));
        }
    }
}

// A settings file of "[Config]\nMode=1\n" padded with comment lines to
// exactly size bytes (made sparse where it can be, so a large one is quick).
void WritePadded(const fs::path& path, uintmax_t size) {
    // Resizing fills the space after ";" with zero bytes, which makes one long comment line,
    // closed by the appended newline as the last byte. The opening text has 17 bytes, so size must
    // be at least 18 or the settings would be cut.
    std::ofstream(path, std::ios::binary) << "[Config]\nMode=1\n;";
    fs::resize_file(path, size - 1);
    std::ofstream(path, std::ios::binary | std::ios::app) << "\n";
}

TEST(IniSave, WhatIsNoSettingsFileIsNeitherWaitedOnNorReadNorReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason; // part of the save's error
    } cases[] = {
        // A pipe with no writer would block an open that waits.
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a plain file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a plain file"},
        {"one byte over the limit", [](const fs::path& p) { WritePadded(p, IniFileLimit + 1); },
         "larger than 1 MB"},
        {"a hundred megabytes", [](const fs::path& p) { WritePadded(p, uintmax_t{100} << 20); },
         "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir.Path / "Vantor.Ini";
        c.make(file);
        const auto type = fs::symlink_status(file).type();
        // Size is taken for regular files only. For the pipe and the folder it is 0, which skips
        // the size check after the save.
        const uintmax_t size = fs::is_regular_file(file) ? fs::file_size(file) : 0;
        IniFile ini = OpenIniFile(file.string());
        EXPECT_TRUE(ini.Unreadable);
        EXPECT_TRUE(ini.Lines.empty());
        EXPECT_EQ(ReadIniInteger(ini, "Config", "Mode", 2), 2);
        // The write itself still works in memory. It is the save that must refuse, or these few
        // lines would replace whatever stands at the path.
        WriteIniInteger(ini, "Config", "Mode", 3);
        std::string error;
        EXPECT_FALSE(SaveIniFile(ini, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("so it was left as it is"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(file).type(), type);
        if (size) {
            EXPECT_EQ(fs::file_size(file), size);
        }
        EXPECT_EQ(dir.Entries(), 1u);
    }
    // The largest file that can be one is read and saved as any other.
    TempFolder dir;
    const fs::path file = dir.Path / "Vantor.Ini";
    // Exactly at the limit, where the row above is one byte past it, so the two fix the boundary
    // from both sides. Mode=3 is as long as Mode=1, so the edit does not lengthen the file.
    WritePadded(file, IniFileLimit);
    IniFile ini = OpenIniFile(file.string());
    EXPECT_FALSE(ini.Unreadable);
    EXPECT_EQ(ReadIniInteger(ini, "Config", "Mode", 2), 1);
    WriteIniInteger(ini, "Config", "Mode", 3);
    std::string error;
    EXPECT_TRUE(SaveIniFile(ini, error)) << error;
    EXPECT_EQ(ReadIniInteger(OpenIniFile(file.string()), "Config", "Mode", 2), 3);
    // A missing file is not Unreadable: it counts as empty, and a later save may create it.
    EXPECT_FALSE(OpenIniFile((dir.Path / "missing.ini").string()).Unreadable);
}
