#pragma once
// The screens' one object, for the floor's own units alone: each unit
// changes its own part through these, and the rest of the program reads the
// parts through CodeEntry, PlayScreens and DocPages.
#include "screens/code_entry.h"
#include "screens/play_screens.h"
#include "screens/title_pages.h"

CodeEntryState& CodeEntryToChange();
PlayScreensState& PlayScreensToChange();
DocPagesState& DocPagesToChange();
