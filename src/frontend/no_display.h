#pragma once

// Qt that finds no display aborts with advice to reinstall the program; the
// player hears one line saying what is missing instead, and exit code 1.
// Said before Qt tries at all where nothing names a display; where one is
// named but cannot be opened, Qt's own failure is turned into the same line.
// RequireDisplay goes before the application object, DisplayFound after it.
void RequireDisplay();
void DisplayFound();
