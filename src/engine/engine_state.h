#pragma once

// Puts the engine back as the program finds it when it starts: no frame
// buffers, a blank palette bank, both scenes as constructed, no scratch model,
// the default memory limit, drawing on the calling thread alone. The engine's
// state is one struct (engine_state.cpp) and the drawing threads
// (raster_threads.cpp); the names of its parts are declared in the headers
// that use them (frame_buffer.h, scene.h, model3d.h, raster_threads.h).
void ResetEngineState();
