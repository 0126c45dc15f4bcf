#pragma once
// The renderers of the states other than play, and what each state entry
// resets of its screen before the menu is updated. A renderer draws each of
// its eyes into the paint it is handed.
class PaintDrawing;
void RenderPaused(PaintDrawing& paint);
void RenderTitle(PaintDrawing& paint);
void RenderGameOver(PaintDrawing& paint);
void RenderLevelCleared(PaintDrawing& paint);
// The arrows the preview's orbit turns by, as the shell polls them.
struct ArrowKeys {
    bool Right = false, Left = false, Up = false, Down = false;
};
void RenderLevelPreview(PaintDrawing& paint, const ArrowKeys& keys);
void RenderCodeEntry(PaintDrawing& paint);
void RenderDocPages(PaintDrawing& paint);

void PrepareLevelCleared(); // the caption distance, drawn at random
void PrepareLevelPreview(); // the preview camera
void PrepareCodeEntry();    // button spins, label angle and target, entry number
void PrepareDocPages();     // start tick and page animation
