#pragma once
// One frame of play: the rules in their order, then (when draw is set) the view.
void GameFrame(bool draw);
