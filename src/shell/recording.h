#pragma once
// Recorded games: every event that reaches the game from outside (timer
// ticks, keys, pointer, menu commands, the window's size), every read of the
// clock and the settings file it started with, written to a text file so
// that replaying it gives the same frames. The format is in
// docs/recording.md. The window, the headless runner and the soak all go
// through the entry points below, so all three record and replay alike.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/menus.h"

// Starts writing a recording to path (before start-up, so its clock reads
// and the settings file are in it). False with a reason if it cannot.
bool StartRecording(const std::string& path, std::string& error);
void StopRecording();
bool Recording();

// Reads a recording to play back. From then on the clock and the settings
// file come from it and events from outside are ignored; ReplayStep plays
// it. False with a reason if it cannot be read.
bool StartReplay(const std::string& path, std::string& error);
bool Replaying();
// Plays the recorded events up to and including the next timer tick; false
// once the recording is used up (the replay then stops, and the clock and
// the input are the real ones again).
bool ReplayStep();
// Reads of the clock or events that did not come where the recording has
// them: 0 when the replay followed the recorded game exactly.
int ReplayMismatches();
// How the front end follows a recorded change of its client size (the
// headless host sets its own; the window resizes its frame).
extern std::function<void(int width, int height)> ReplayClientSize;

// The program's input entry points that the front ends call instead of the
// handlers themselves: each records its event, then handles it (or, while a
// replay runs, drops the real one).
void FormTimerTick(int state); // the 30 ms timer of that screen state fired
void FormKeyState(int vk, bool down);
void FormReleaseKeys();
void FormMenuCommand(MenuId id);

// Adjustments only the headless runner makes (its script's shortcuts); they
// are recorded so its runs replay too.
void RunnerSetEnergy(int energy);
void RunnerSetCause(int cause);
void RunnerSetView(float heading, float pitch);
void RunnerSetResolution(int width, int height);
void RunnerSetStretch(bool on);

// The menu commands by the names recordings and the runner's scripts use
// ("new", "res640", "sound-off", ...); false for a name that is none.
bool MenuCommandByName(const std::string& name, MenuId& id);
const char* MenuCommandName(MenuId id);

// For the handlers of the window's events (input.cpp): whether an event
// from outside is handled, recording it when it is. An event raised while
// another is being handled is part of that one and is not recorded again.
class EventScope {
  public:
    explicit EventScope(const std::string& line);
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
    bool Accepted() const { return Accept; }

  private:
    bool Accept = true;
};

// An event's line: its kind and its numbers, space-separated.
std::string EventLine(const char* kind, std::initializer_list<int> values);

// The settings file: its lines recorded as read at start-up; while
// replaying, the recorded lines (nullptr when not replaying). A replay never
// saves the settings.
void RecordSettingsLines(const std::vector<std::string>& lines);
const std::vector<std::string>* ReplaySettingsLines();
