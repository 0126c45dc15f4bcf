#pragma once
// The player's pending action, at most one per frame; animated sequences run
// inside this call and repaint the window until they are over.
void ProcessAction();
