#pragma once
// A renderer run by itself gets the drawing a paint would hand it: opened on
// the frame buffers for that one call and finished when the statement ends,
// as PaintFrame's is when its renderers are done (RenderTitle(OnePaint())).
#include "engine/frame_buffer.h"

class OnePaint {
  public:
    operator PaintDrawing&() { return Paint; }
    // What the paint hands its renderers: a test that lists polygons or
    // draws as a renderer would goes through these.
    Scene& World() { return Paint.World(); }
    Scene& Icons() { return Paint.Icons(); }
    FrameBuffer& Target(int eye) { return Paint.Target(eye); }

  private:
    PaintDrawing Paint;
};
