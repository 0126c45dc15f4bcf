#pragma once
// Placeholder until the scene record lands: the two scenes exist by name.
struct Scene;
extern Scene WorldScene;
extern Scene IconScene;
