#pragma once
#include <QString>
#include <optional>

struct CommandLine {
    QString Data;
    bool FullScreen = false, Window = false;
    QString Record, Replay; // absolute: the game moves into its data folder
};

// What the command line comes to: the options to run with, or the exit code
// to end with at once, the usage, the version or the mistake already said
// (0 after --help and --version, 2 after a mistake).
struct CommandLineReading {
    std::optional<CommandLine> Options;
    int ExitCode = 0;
};

// Read before the application object exists, so that --help and --version
// work without a display.
CommandLineReading ReadCommandLine(int argc, char** argv);
