#pragma once
// The frame loop: what each state timer's tick does (in play the held keys,
// the robot's heading, the paint and the game-over sequence; elsewhere the
// paint). The door calls it, and steps the frames of an event that an
// animated sequence has paused.
#include "world/steps.h"
#include "world/world_state.h" // ScreenState

// A tick of the timer of state s; nothing when that timer is no longer
// enabled (a tick already queued when the state changed).
Steps StateTimerTick(ScreenState s);
