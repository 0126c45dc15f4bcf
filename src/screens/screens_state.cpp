#include "screens/screens_state.h"

#include "screens/code_entry.h"
#include "screens/play_screens.h"
#include "screens/screens_floor.h"
#include "screens/title_pages.h"

namespace {
// What the screens keep from one frame to the next: the code entry, the
// small screens around play and the title's pages, put back together by
// ResetScreensState.
struct ScreensState {
    CodeEntryState Entry;
    PlayScreensState Play;
    DocPagesState Pages;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
constinit ScreensState Screens;
} // namespace

const CodeEntryState& CodeEntry = Screens.Entry;
const PlayScreensState& PlayScreens = Screens.Play;
const DocPagesState& DocPages = Screens.Pages;

CodeEntryState& CodeEntryToChange() {
    return Screens.Entry;
}
PlayScreensState& PlayScreensToChange() {
    return Screens.Play;
}
DocPagesState& DocPagesToChange() {
    return Screens.Pages;
}

void ResetScreensState() {
    ResetCodeEntry();
    ResetPlayScreens();
    ResetDocPages();
}
