#pragma once
#include <string>

// Qt that finds no display aborts with advice to reinstall the program; the
// player hears one line saying what is missing instead, and exit code 1.
// Said before Qt tries at all where nothing names a display; where one is
// named but cannot be opened, Qt's own failure is turned into the same line.
// RequireDisplay goes before the application object, DisplayFound after it.
void RequireDisplay();
void DisplayFound();

// The line for the values of DISPLAY and WAYLAND_DISPLAY and the platform
// plugin Qt tried (its name, or QT_QPA_PLATFORM's; nullptr or empty: not
// set): with none, that no display is named; else the display that was
// tried, as the variables name it, or that the plugin is not there at all.
std::string NoDisplayLine(const char* display, const char* waylandDisplay, const char* platform,
                          bool pluginMissing = false);
