#include "screens/screens.h"

// Stubs until the screens land; the screens' author replaces this file.
void RenderPaused() {}
void RenderTitle() {}
void RenderGameOver() {}
void RenderLevelCleared() {}
void RenderLevelPreview() {}
void RenderCodeEntry() {}
void RenderDocPages() {}
void PrepareLevelCleared() {}
void PrepareLevelPreview() {}
void PrepareCodeEntry() {}
void PrepareDocPages() {}
