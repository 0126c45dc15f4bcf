#pragma once

// Program entry: the command line, the data folder, the application object,
// the main window, the message loop. Returns the program's exit code.
int RunVantor(int argc, char** argv);
