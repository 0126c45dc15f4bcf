#pragma once
// Program entry: the application object, the main window, the message loop.
int RunVantor(int argc, char** argv);
