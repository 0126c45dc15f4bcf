#pragma once
// The screens' one object, for the floor's own units alone: each unit
// changes its own part through these, and the rest of the program reads the
// parts through CodeEntry, PlayScreens and DocPages.
// Each unit knows its own part's type from its own header; this one names
// the parts only, so it ties no unit to another.
struct CodeEntryState;
struct PlayScreensState;
struct DocPagesState;

CodeEntryState& CodeEntryToChange();
PlayScreensState& PlayScreensToChange();
DocPagesState& DocPagesToChange();
