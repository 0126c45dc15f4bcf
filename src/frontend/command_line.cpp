/*
 * Turns the program's arguments into options to run with, or into an exit code and the text to
 * print. ParseCommandLine works in two stages: its loop notes which options were set and with what
 * values, then the checks after it run in a fixed order, stray arguments first, then help, version
 * and the clashes between options. It prints nothing itself; ReadCommandLine writes out the text
 * it returns. A mistake met in the loop ends the parse at once, even when --help came before it.
 */
#include "frontend/command_line.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {
#ifndef VANTOR_BUILD
#define VANTOR_BUILD "unknown"
#endif
const char* const VersionText = "Vantor 1.09 (build " VANTOR_BUILD ")";

const char* const Usage = R"(Usage: vantor [options]
Vantor, a first-person 3D strategy game.

Options:
  -h, --help       Show this help and exit.
  -v, --version    Show the version and exit.
  --data <DIR>     Read the game's data from DIR.
  --fullscreen     Start in full screen.
  --window         Start in a window.
  --record <FILE>  Record the game played into FILE.
  --replay <FILE>  Play the game recorded in FILE again.

Where things are:
  The game's data comes from --data DIR; without it, from the current folder
  when that holds the data, else from the folder VANTOR_DATA names, else from
  the one installed with the game. Played from the current folder, Vantor
  keeps its settings there, in Vantor.Ini; otherwise in
  $XDG_CONFIG_HOME/vantor/Vantor.Ini (~/.config/vantor/Vantor.Ini).

More in the manual page: man 6 vantor
)";

// OptionCount is the size of the arrays ParseCommandLine indexes by the other values, so it stays
// last.
enum Option { Help, Version, Data, FullScreen, Window, Record, Replay, OptionCount };
struct OptionName {
    Option Which;
    const char* Long;
    char Short; // 0: none
    bool TakesValue;
};
// The rows stand in the order of the Option values, since the messages below index this table by
// Option: Options[Record].Long has to be "record".
constexpr OptionName Options[] = {
    {Help, "help", 'h', false},   {Version, "version", 'v', false},
    {Data, "data", 0, true},      {FullScreen, "fullscreen", 0, false},
    {Window, "window", 0, false}, {Record, "record", 0, true},
    {Replay, "replay", 0, true},
};

const OptionName* ByLong(const std::string& name) {
    for (const OptionName& o : Options)
        if (name == o.Long)
            return &o;
    return nullptr;
}
const OptionName* ByShort(char c) {
    for (const OptionName& o : Options)
        if (o.Short != 0 && c == o.Short)
            return &o;
    return nullptr;
}

// A file name made absolute as bytes: no conversion that could change a
// name that is not valid UTF-8.
std::string Absolute(const std::string& name) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(name, ec);
    // With an error code given, absolute() reports a failure there instead of throwing; the name
    // is then kept as it was given.
    return ec ? name : p.string();
}
} // namespace

CommandLineText ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineText text;
    bool set[OptionCount] = {};
    std::string value[OptionCount];
    // Each mistake leaves Out empty and returns a copy of text, with no options and exit code 2,
    // so the caller can return it directly.
    auto mistake = [&text](const std::string& what) {
        text.Err = "vantor: " + what + "\n" + Usage;
        text.Reading = {std::nullopt, 2};
        return text;
    };
    std::vector<std::string> positional;
    bool optionsEnd = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // An empty argument and a lone "-" are too short to be options and count as positional,
        // which the check after the loop refuses.
        if (optionsEnd || a.size() < 2 || a[0] != '-') {
            positional.push_back(a);
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a[1] == '-') {
            const size_t equals = a.find('=');
            // In "--data=x" the equals sign is at 6, so the name is the 4 characters from 2 on,
            // "data".
            const std::string name = a.substr(2, equals == std::string::npos ? a.npos : equals - 2);
            const OptionName* o = ByLong(name);
            if (!o)
                return mistake("Unknown option '" + name + "'.");
            set[o->Which] = true;
            if (!o->TakesValue) {
                if (equals != std::string::npos)
                    return mistake("Unexpected value after '--" + name + "'.");
            } else if (equals != std::string::npos) {
                // The split is at the first equals sign: "--data=a=b" gives "a=b". When an option
                // is repeated, its last value stands.
                value[o->Which] = a.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like: "--record --window" records
                // into a file named "--window". The increment keeps the loop from reading it again
                // as an option.
                value[o->Which] = arguments[++i];
            } else {
                return mistake("Missing value after '--" + name + "'.");
            }
        } else {
            // Short options may come together ("-hv"); none takes a value.
            for (size_t k = 1; k < a.size(); ++k) {
                const OptionName* o = ByShort(a[k]);
                if (!o)
                    return mistake(std::string("Unknown option '") + a[k] + "'.");
                set[o->Which] = true;
            }
        }
    }
    // This comes before help and version, so "--help x" is a mistake and not a request for help.
    if (!positional.empty())
        return mistake("unexpected argument '" + positional.front() + "'");
    if (set[Help]) {
        // Reading keeps its defaults, no options and exit code 0, which tells the caller to end
        // without an error.
        text.Out = Usage;
        return text;
    }
    if (set[Version]) {
        text.Out = std::string(VersionText) + "\n";
        return text;
    }
    constexpr std::pair<Option, Option> Exclusive[] = {{FullScreen, Window}, {Record, Replay}};
    for (auto [a, b] : Exclusive) {
        if (set[a] && set[b])
            return mistake(std::string("--") + Options[a].Long + " and --" + Options[b].Long +
                           " exclude each other");
    }
    // Catches "--record=" and an empty argument. An empty --data passes, and looks the same as
    // none given.
    for (Option file : {Record, Replay}) {
        if (set[file] && value[file].empty())
            return mistake(std::string("--") + Options[file].Long + " needs a file name");
    }
    CommandLine out;
    // Converted only when set, so that an option not used leaves its name empty.
    if (set[Record])
        out.Record = Absolute(value[Record]);
    if (set[Replay])
        out.Replay = Absolute(value[Replay]);
    out.Data = value[Data];
    out.FullScreen = set[FullScreen];
    out.Window = set[Window];
    text.Reading = {out, 0};
    return text;
}

CommandLineReading ReadCommandLine(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    CommandLineText text = ParseCommandLine(arguments);
    // At least one of the two texts is empty, and writing an empty one prints nothing.
    std::fputs(text.Out.c_str(), stdout);
    std::fputs(text.Err.c_str(), stderr);
    return text.Reading;
}
