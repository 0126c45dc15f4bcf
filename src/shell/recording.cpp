#include "shell/recording.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/file_paths.h"
#include "platform/host.h"
#include "platform/visible_text.h"
#include "shell/settings.h"

namespace {
constexpr const char* Header = "vantor-recording 2";
constexpr const char* OldHeader = "vantor-recording 1";

// The file being written; flushed after every event so that a run that
// dies leaves all it did up to its last frame.
class Recorder final : public EventObserver {
  public:
    std::FILE* File = nullptr;
    uint32_t LastClock = 0, Behind = 0;
    bool ClockRead = false;
    int Width = -1, Height = -1;

    void Write(const std::string& line) {
        if (File)
            std::fprintf(File, "%s\n", line.c_str());
    }

    void EventTaken(const InputEvent& e) override {
        NoteClientSize();
        Write(EventText(e));
    }
    void EventDone() override {
        if (File)
            std::fflush(File);
    }
    void SettingsRead(const std::vector<std::string>& lines) override {
        for (const std::string& l : lines)
            Write(l.empty() ? "ini" : "ini " + l);
    }

  private:
    void NoteClientSize() {
        const Host& host = TheHost();
        if (host.ClientWidth() == Width && host.ClientHeight() == Height)
            return;
        Width = host.ClientWidth();
        Height = host.ClientHeight();
        Write(EventText(InputEvent::Size(Width, Height)));
    }
};
Recorder Rec;

// One line of a recording as the replay uses it.
struct ReplayItem {
    enum class What : uint8_t { Clock, Frame, Event } Kind = What::Event;
    uint32_t Step = 0; // a clock step's or a frame's
    InputEvent Event;  // an event's
    int Line = 0;
};

// Walks a recording's text line by line. The reader's check and the replay
// walk the same text with it, so the replay keeps no more than the file
// itself: a file of the shortest lines holds far more lines than bytes
// would pay for as parsed events.
struct LineReader {
    const std::string* Text = nullptr;
    size_t At = 0;  // where the next line starts
    int Number = 0; // the lines read so far
    bool ClockRead = false;
    enum class Outcome : uint8_t { Item, End, Damaged };
    Outcome Next(ReplayItem& item, std::string& why, std::vector<std::string>* settings);

  private:
    bool ReadLine(std::string_view line, ReplayItem& item, std::string& why);
};

struct Replay {
    bool Active = false;
    std::string Name; // the file, for the messages, its control characters made visible
    std::string Text; // the recording, walked as it plays
    LineReader Reader;
    ReplayItem Ahead; // the next item, read ahead of its turn
    bool HasAhead = false;
    int Lines = 0; // the file's
    std::vector<std::string> Settings;
    uint32_t LastClock = 0;
    uint32_t Pending = 0; // the clock steps read since the last event
    std::string Failure;

    // The item after Ahead becomes Ahead (the file was checked whole before
    // the replay began, so nothing found now is damaged).
    void Advance() {
        std::string why;
        HasAhead = Reader.Next(Ahead, why, nullptr) == LineReader::Outcome::Item;
    }
};
Replay Play;

// What a failed replay's clock steps by on each frame still asked for: more
// than any animated sequence lasts, so the one running ends at once.
constexpr uint32_t FailedFrameStep = 10000;

uint32_t RecordClock(uint32_t now, ClockRead why) {
    // A pause longer than a step may be (the machine slept) counts as the
    // longest step, to the game as to the file: the recorded clock falls
    // behind the real one by the rest.
    uint32_t step = now - Rec.Behind - Rec.LastClock;
    if (Rec.ClockRead && step > LargestClockStep) {
        Rec.Behind += step - LargestClockStep;
        step = LargestClockStep;
    }
    // Start-up's reading is always written, even the same time: the
    // replay takes the first clock line for it.
    const bool first = !Rec.ClockRead;
    Rec.ClockRead = true;
    Rec.LastClock += step;
    if (why == ClockRead::Frame)
        Rec.Write("f " + std::to_string(step));
    else if (step != 0 || first)
        Rec.Write("c " + std::to_string(step));
    return Rec.LastClock;
}

// The replay stops following the recording: the reason, once, with the
// line it happened at.
void FailReplay(const std::string& why) {
    if (!Play.Failure.empty())
        return;
    const int line = Play.HasAhead ? Play.Ahead.Line : Play.Lines;
    Play.Failure = Play.Name + ", line " + std::to_string(line) +
                   ": the game no longer follows the recording: " + why;
}

uint32_t ReplayClock(uint32_t, ClockRead why) {
    if (why == ClockRead::Event) {
        Play.LastClock += Play.Pending;
        Play.Pending = 0;
    } else if (Play.HasAhead && Play.Ahead.Kind == ReplayItem::What::Frame) {
        Play.LastClock += Play.Ahead.Step;
        Play.Advance();
    } else {
        FailReplay(Play.HasAhead
                       ? "it draws a frame of an animated sequence where the recording has none"
                       : "the recording ends inside an animated sequence");
        Play.LastClock += FailedFrameStep;
    }
    return Play.LastClock;
}

void EndReplay() {
    Play.Active = false;
    SetClockFilter(nullptr);
    ReplaySettings(nullptr);
    HoldDoor(false);
}

// The words of a line, split at single spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size()) {
        size_t space = line.find(' ', start);
        if (space == std::string_view::npos)
            space = line.size();
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

const char* ButtonNumber(MouseButton b) {
    return b == MouseButton::Right ? "1" : b == MouseButton::Middle ? "2" : "0";
}

std::string Numbers(std::initializer_list<long long> values) {
    std::string text;
    for (long long v : values)
        text += " " + std::to_string(v);
    return text;
}
} // namespace

bool ReadWholeNumber(std::string_view text, long long low, long long high, long long& value) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool ReadFiniteFloat(std::string_view text, double low, double high, double& value) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

std::string EventText(const InputEvent& e) {
    const std::string pointer = Numbers({e.Shift, e.X, e.Y});
    switch (e.Kind) {
    case EventKind::TimerTick:
        return "t" + Numbers({static_cast<int>(e.State)});
    case EventKind::Typed:
        return "k" + Numbers({static_cast<unsigned char>(e.Character)});
    case EventKind::KeyDown:
    case EventKind::KeyUp:
        return "v" + Numbers({e.Key, e.Kind == EventKind::KeyDown ? 1 : 0});
    case EventKind::ReleaseKeys:
        return "r";
    case EventKind::PointerMove:
        return "m" + pointer;
    case EventKind::ButtonDown:
        return std::string("d ") + ButtonNumber(e.Button) + pointer;
    case EventKind::ButtonUp:
        return std::string("u ") + ButtonNumber(e.Button) + pointer;
    case EventKind::MenuCommand: {
        const char* name = MenuCommandName(e.Menu);
        return std::string("e ") + (name ? name : "?");
    }
    case EventKind::ClientSize:
        return "s" + Numbers({e.X, e.Y});
    case EventKind::Resize:
        return "z";
    case EventKind::Runner: {
        const RunnerEvents* runner = InstalledRunnerEvents();
        return runner && runner->Write ? runner->Write(e) : "?";
    }
    }
    return "?";
}

bool ReadEventText(const std::string& line, InputEvent& e, std::string& why) {
    const std::vector<std::string_view> w = Words(line);
    const std::string_view kind = w[0];
    long long n[4] = {};
    auto fields = [&](size_t count, std::initializer_list<std::pair<long long, long long>> ranges) {
        if (w.size() != count + 1) {
            why = "it has " + std::to_string(w.size() - 1) + " fields instead of " +
                  std::to_string(count);
            return false;
        }
        size_t i = 0;
        for (auto [low, high] : ranges) {
            if (!ReadWholeNumber(w[i + 1], low, high, n[i])) {
                why = "field " + std::to_string(i + 1) + " is not a number from " +
                      std::to_string(low) + " to " + std::to_string(high);
                return false;
            }
            ++i;
        }
        return true;
    };
    constexpr long long P = FarthestPointer;
    const std::pair<long long, long long> shift{0, ShiftFlagsAll}, coordinate{-P, P}, button{0, 2};
    if (kind == "t") {
        if (!fields(1, {{0, ScreenStateCount - 1}}))
            return false;
        e = InputEvent::Tick(static_cast<ScreenState>(n[0]));
    } else if (kind == "k") {
        if (!fields(1, {{0, 255}}))
            return false;
        e = InputEvent::Typed(static_cast<char>(n[0]));
    } else if (kind == "v") {
        if (!fields(2, {{0, 255}, {0, 1}}))
            return false;
        e = InputEvent::PolledKey(static_cast<int>(n[0]), n[1] == 1);
    } else if (kind == "r" || kind == "z") {
        if (!fields(0, {}))
            return false;
        e = kind == "r" ? InputEvent::AllKeysUp() : InputEvent::Resized();
    } else if (kind == "m") {
        if (!fields(3, {shift, coordinate, coordinate}))
            return false;
        e = InputEvent::Move(static_cast<int>(n[0]), static_cast<int>(n[1]),
                             static_cast<int>(n[2]));
    } else if (kind == "d" || kind == "u") {
        if (!fields(4, {button, shift, coordinate, coordinate}))
            return false;
        const auto b = static_cast<MouseButton>(n[0]);
        const int s = static_cast<int>(n[1]), x = static_cast<int>(n[2]),
                  y = static_cast<int>(n[3]);
        e = kind == "d" ? InputEvent::Press(b, s, x, y) : InputEvent::Release(b, s, x, y);
    } else if (kind == "e") {
        MenuId id;
        if (w.size() != 2 || !MenuCommandByName(std::string(w[1]), id)) {
            why = "it names no menu command";
            return false;
        }
        e = InputEvent::Command(id);
    } else if (kind == "s") {
        if (!fields(2, {{1, LargestClientSize}, {1, LargestClientSize}})) // a window is never empty
            return false;
        e = InputEvent::Size(static_cast<int>(n[0]), static_cast<int>(n[1]));
    } else {
        const RunnerEvents* runner = InstalledRunnerEvents();
        why.clear();
        if (!runner || !runner->Read || !runner->Read(line, e, why)) {
            if (why.empty())
                why = "\"" + VisibleText(kind.substr(0, 24)) + "\" is no event of the game" +
                      (runner ? "" : " (the headless runner's shortcuts play in vantor-run only)");
            return false;
        }
    }
    return CheckEvent(e, &why);
}

bool StartRecording(const std::string& path, std::string& error) {
    StopRecording();
    Rec.File = std::fopen(path.c_str(), "w");
    Rec.LastClock = Rec.Behind = 0;
    Rec.ClockRead = false;
    Rec.Width = Rec.Height = -1;
    if (!Rec.File) {
        error = std::strerror(errno);
        return false;
    }
    Rec.Write(Header);
    SetClockFilter(RecordClock);
    SetEventObserver(&Rec);
    return true;
}

void StopRecording() {
    if (!Rec.File)
        return;
    SetEventObserver(nullptr);
    SetClockFilter(nullptr);
    std::fclose(Rec.File);
    Rec.File = nullptr;
}

bool Recording() {
    return Rec.File != nullptr;
}

LineReader::Outcome LineReader::Next(ReplayItem& item, std::string& why,
                                     std::vector<std::string>* settings) {
    const std::string& text = *Text;
    while (At < text.size()) {
        size_t end = text.find('\n', At);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + At, end - At);
        At = end + 1;
        ++Number;
        // The line ending is no part of the line, whichever it is.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > RecordingLineLimit) {
            why = "it is longer than " + std::to_string(RecordingLineLimit) + " characters";
            return Outcome::Damaged;
        }
        if (Number == 1) {
            if (line == OldHeader) {
                why = "it is a recording of version 1, which this Vantor no longer plays "
                      "(its clock was kept another way): record the game again";
                return Outcome::Damaged;
            }
            if (line != Header) {
                why = "it is not a Vantor recording (the first line is not \"" +
                      std::string(Header) + "\")";
                return Outcome::Damaged;
            }
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("ini", 0) == 0 && (line.size() == 3 || line[3] == ' ')) {
            if (settings)
                settings->emplace_back(line.size() > 4 ? line.substr(4) : std::string_view());
            continue;
        }
        item = ReplayItem{};
        item.Line = Number;
        return ReadLine(line, item, why) ? Outcome::Item : Outcome::Damaged;
    }
    return Outcome::End;
}

bool LineReader::ReadLine(std::string_view line, ReplayItem& item, std::string& why) {
    if (line.rfind("c ", 0) == 0 || line.rfind("f ", 0) == 0) {
        // The first step is the time the game started at, any time.
        const bool frame = line[0] == 'f';
        const long long largest = ClockRead ? LargestClockStep : UINT32_MAX;
        long long step = 0;
        if (!ReadWholeNumber(line.substr(2), 0, largest, step)) {
            why = std::string(frame ? "the frame's" : "the") +
                  " clock step is not a number from 0 to " + std::to_string(largest);
            return false;
        }
        ClockRead = true;
        item.Kind = frame ? ReplayItem::What::Frame : ReplayItem::What::Clock;
        item.Step = static_cast<uint32_t>(step);
        return true;
    }
    return ReadEventText(std::string(line), item.Event, why);
}

bool ReadRecording(std::string text, const std::string& name, std::string& error) {
    const std::string shownName = VisibleText(name);
    // The whole file is checked first: no half-read game is ever played.
    LineReader check{&text};
    std::vector<std::string> settings;
    size_t settingsBytes = 0;
    ReplayItem item;
    std::string why;
    for (;;) {
        const LineReader::Outcome got = check.Next(item, why, &settings);
        if (got == LineReader::Outcome::End)
            break;
        if (got == LineReader::Outcome::Damaged) {
            error = shownName + ", line " + std::to_string(check.Number) + ": " + why;
            return false;
        }
    }
    if (check.Number == 0) {
        error = shownName + ": it is empty, not a Vantor recording";
        return false;
    }
    for (const std::string& line : settings)
        settingsBytes += line.size() + 1;
    if (settingsBytes > RecordingSettingsLimit || settings.size() > RecordingSettingsLines) {
        error = shownName + ": its settings lines are more than a settings file holds (at most " +
                std::to_string(RecordingSettingsLines) + " lines of " +
                std::to_string(RecordingSettingsLimit >> 20) + " MB)";
        return false;
    }
    StopReplay();
    Play.Name = shownName;
    Play.Text = std::move(text);
    Play.Reader.Text = &Play.Text;
    Play.Lines = check.Number;
    Play.Settings = std::move(settings);
    Play.Advance();
    // Start-up reads the clock before any event: a clock line the file
    // starts with is its.
    if (Play.HasAhead && Play.Ahead.Kind == ReplayItem::What::Clock) {
        Play.Pending = Play.Ahead.Step;
        Play.Advance();
    }
    Play.Active = true;
    SetClockFilter(ReplayClock);
    ReplaySettings(&Play.Settings);
    HoldDoor(true);
    SettingsFile.SettingsFileKept = true;
    return true;
}

bool StartReplay(const std::string& path, std::string& error) {
    std::string text;
    const FileRead result = ReadPlainFile(path, text, RecordingFileLimit);
    if (result != FileRead::Read) {
        error = VisibleText(path) + ": " + FileReadProblem(result);
        return false;
    }
    return ReadRecording(std::move(text), path, error);
}

bool Replaying() {
    return Play.Active;
}

bool ReplayStep() {
    if (!Play.Active)
        return false;
    while (Play.HasAhead && Play.Failure.empty()) {
        if (Play.Ahead.Kind == ReplayItem::What::Frame) {
            FailReplay("it runs no animated sequence where the recording has one");
            break;
        }
        if (Play.Ahead.Kind == ReplayItem::What::Clock) {
            Play.Pending += Play.Ahead.Step;
            Play.Advance();
            continue;
        }
        const InputEvent e = Play.Ahead.Event;
        // The door may replay frames of a sequence (the clock's reads move
        // Ahead on): the event is off the list before it is handed over.
        const ReplayItem taken = Play.Ahead;
        Play.Advance();
        if (!Dispatch(e)) {
            Play.Ahead = taken;
            Play.HasAhead = true;
            FailReplay("it did not take the event");
            break;
        }
        // A sequence the event started is stepped from the message loop: the
        // next event comes once it is over.
        if (Play.Failure.empty() && (e.Kind == EventKind::TimerTick || SequenceRunning()))
            return true;
    }
    EndReplay();
    return false;
}

const std::string& ReplayFailure() {
    return Play.Failure;
}

void StopReplay() {
    if (Play.Active)
        EndReplay();
    Play = Replay{};
}
