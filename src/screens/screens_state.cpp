#include "screens/screens_state.h"

#include "screens/code_entry.h"
#include "screens/play_screens.h"
#include "screens/title_pages.h"

void ResetScreensState() {
    EntryNumber = 0;
    ButtonSpin.fill(0);
    LabelTarget = LabelAngle = 0;
    ClearedFlyIn = 20000;
    PreviewLight = 0;
    DocStart = 0;
    DocPageX = DocPageY = 0;
    DocPageZ = 3000;
    DocPageYaw = 98304;
    DocPageRoll = 0;
    DocItemX = -5000;
}
