#pragma once
// The renderers of the states other than play, and what each state entry
// resets of its screen before the menu is updated.
void RenderPaused();
void RenderTitle();
void RenderGameOver();
void RenderLevelCleared();
void RenderLevelPreview();
void RenderCodeEntry();
void RenderDocPages();

void PrepareLevelCleared(); // the caption distance, drawn at random
void PrepareLevelPreview(); // the preview camera
void PrepareCodeEntry();    // button spins, label angle and target, entry number
void PrepareDocPages();     // start tick and page animation
