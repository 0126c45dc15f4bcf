#pragma once
// The frame loop: what each state timer's tick does (in play the held keys,
// the robot's heading, the paint and the game-over sequence; elsewhere the
// paint), and the frames of an event that an animated sequence has paused,
// stepped one at a time from the message loop. The door calls it.
#include "world/steps.h"
#include "world/world_state.h" // ScreenState

// A tick of the timer of state s; nothing when that timer is no longer
// enabled (a tick already queued when the state changed).
Steps StateTimerTick(ScreenState s);

// The event the door is handling, paused at a frame of its sequence: the
// frame loop holds it from here until it ends.
void HoldPausedEvent(Steps event);
bool EventPaused();
// One frame of the innermost sequence: painted, the host given its turn,
// the clock read for it, and the sequence gone on to its next frame. When
// a sequence starts inside that frame's own game frame (a request still
// pending when the light goes out), the frame waits for that one in turn.
// An error ends the whole event, and comes out here.
void StepPausedEvent();
// The event is dropped where it stands (the program ends).
void DropPausedEvent();
