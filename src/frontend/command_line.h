#pragma once
// The program's command line, read without the window toolkit: before the
// application object exists (--help and --version work without a display),
// and so that the fuzz target parses it as the program does. File names stay
// the bytes they were given, whatever their encoding.
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string Data;
    bool FullScreen = false, Window = false;
    std::string Record, Replay; // absolute: the game moves into its data folder
};

// What the command line comes to: the options to run with, or the exit code
// to end with at once, the usage, the version or the mistake already said
// (0 after --help and --version, 2 after a mistake).
struct CommandLineReading {
    std::optional<CommandLine> Options;
    int ExitCode = 0;
};

CommandLineReading ReadCommandLine(int argc, char** argv);

// The same for the arguments after the program's name, with what it would
// print: Out for stdout (--help, --version), Err for stderr (a mistake).
struct CommandLineText {
    CommandLineReading Reading;
    std::string Out, Err;
};
CommandLineText ParseCommandLine(const std::vector<std::string>& arguments);
