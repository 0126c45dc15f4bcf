/*
 * Chains the screens' own resets, because each state is writable only inside its own file.
 */
#include "screens/screens_state.h"

#include "screens/code_entry.h"
#include "screens/play_screens.h"
#include "screens/title_pages.h"

void ResetScreensState() {
    ResetCodeEntry();
    ResetPlayScreens();
    ResetDocPages();
}
