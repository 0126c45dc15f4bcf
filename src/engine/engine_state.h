#pragma once

// Puts the engine back as the program finds it when it starts: no frame
// buffers, a blank palette bank, both scenes as constructed, no scratch model,
// the default memory limit, drawing on the calling thread alone. The engine's
// globals stay declared in their own headers (frame_buffer.h, scene.h,
// model3d.h, raster_threads.h).
void ResetEngineState();
