#pragma once
// Recorded games: what goes through the door (shell/input.h), the clock
// and the settings file the game started with, written to a text file so
// that replaying it gives the same frames. The format is in
// docs/recording.md. The recorder only watches the door and the replay only
// feeds it, so the window, the headless runner and the soak record and
// replay alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/door.h"

// Starts writing a recording to path (before start-up, so its clock reads
// and the settings file are in it). False with a reason if it cannot.
bool StartRecording(const std::string& path, std::string& error);
void StopRecording();
bool Recording();

// Reads a recording to play back. From then on the clock and the settings
// file come from it and events from outside are ignored; ReplayStep plays
// it. False with a reason if it cannot be read.
// A recording is outside input: only a plain file of at most
// RecordingFileLimit bytes is read, every line is checked before the replay
// starts, and the first damaged one refuses it with "FILE, line N: why".
bool StartReplay(const std::string& path, std::string& error);
// The same for a recording already read (name: what the messages call it,
// its control characters made visible). The replay keeps the text and walks
// it as it plays: it holds little more than the file.
bool ReadRecording(std::string text, const std::string& name, std::string& error);
constexpr uintmax_t RecordingFileLimit = uintmax_t{64} << 20;
// Characters in a line, its line ending not counted.
constexpr size_t RecordingLineLimit = 65536;
// The settings lines a recording may hold, counted as the file they were
// read from (each line with its ending): no more than a settings file may
// be, and no more lines than one holds, so that the lines kept apart for
// start-up stay small beside the file however short they are.
constexpr size_t RecordingSettingsLimit = size_t{1} << 20;
constexpr size_t RecordingSettingsLines = 65536;
// The longest step of the clock between two reads after the first, in ms: a
// minute, far more than a frame, little enough for the frame arithmetic.
constexpr uint32_t LargestClockStep = 60000;
bool Replaying();
// Plays the recorded events up to and including the next timer tick; false
// once the recording is used up or the game no longer follows it (the replay
// then stops, and the clock and the input are the real ones again).
bool ReplayStep();
// Why the replay stopped before the recording's end, "FILE, line N: ...":
// the game drew a frame of an animated sequence the recording does not
// have, or ran none where it has one (another data folder, a file changed
// by hand). Empty while it follows the recording, and after a faithful one.
const std::string& ReplayFailure();
// Drops the replay, played or not, with what it held: the clock, the
// settings and the door are the real ones again (ResetShellState).
void StopReplay();

// The line of an event as a recording keeps it, and the event of a line;
// false with the reason when the line is damaged or names no event.
std::string EventText(const InputEvent& e);
bool ReadEventText(const std::string& line, InputEvent& e, std::string& why);

// Whole numbers and floats of a line's fields, read strictly: the whole
// text, no exceptions, within the range given.
bool ReadWholeNumber(std::string_view text, long long low, long long high, long long& value);
bool ReadFiniteFloat(std::string_view text, double low, double high, double& value);
