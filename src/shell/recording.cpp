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

// The file being written; flushed after every event and every frame of an
// animated sequence (the event that started one is done only when it ends),
// so that a run that dies leaves all it did up to its last frame.
class Recorder final : public EventObserver {
  public:
    std::FILE* File = nullptr;
    // LastClock is the time last given to the game and Behind the total cut from long pauses;
    // together they add up to the real time of that reading.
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
    void EventDone() override { Flush(); }
    void Flush() {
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
// The recorded game of this run: the one being written, or the one being
// played; each is stopped whole (StopRecording, StopReplay).
struct RecordedGame {
    Recorder Rec;
    Replay Play;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
RecordedGame Recorded;

// What a failed replay's clock steps by on each frame still asked for: more
// than any animated sequence lasts, so the one running ends at once.
constexpr uint32_t FailedFrameStep = 10000;

uint32_t RecordClock(uint32_t now, ClockRead why) {
    // A pause longer than a step may be (the machine slept) counts as the
    // longest step, to the game as to the file: the recorded clock falls
    // behind the real one by the rest.
    uint32_t step = now - Recorded.Rec.Behind - Recorded.Rec.LastClock;
    if (Recorded.Rec.ClockRead && step > LargestClockStep) {
        Recorded.Rec.Behind += step - LargestClockStep;
        step = LargestClockStep;
    }
    // Start-up's reading is always written, even the same time: the
    // replay takes the first clock line for it.
    const bool first = !Recorded.Rec.ClockRead;
    Recorded.Rec.ClockRead = true;
    Recorded.Rec.LastClock += step;
    if (why == ClockRead::Frame) {
        Recorded.Rec.Write("f " + std::to_string(step));
        Recorded.Rec.Flush();
    } else if (step != 0 || first)
        Recorded.Rec.Write("c " + std::to_string(step));
    return Recorded.Rec.LastClock;
}

// The replay stops following the recording: the reason, once, with the
// line it happened at.
void FailReplay(const std::string& why) {
    if (!Recorded.Play.Failure.empty())
        return;
    const int line = Recorded.Play.HasAhead ? Recorded.Play.Ahead.Line : Recorded.Play.Lines;
    Recorded.Play.Failure = Recorded.Play.Name + ", line " + std::to_string(line) +
                            ": the game no longer follows the recording: " + why;
}

uint32_t ReplayClock(uint32_t, ClockRead why) {
    if (why == ClockRead::Event) {
        Recorded.Play.LastClock += Recorded.Play.Pending;
        Recorded.Play.Pending = 0;
    } else if (Recorded.Play.HasAhead && Recorded.Play.Ahead.Kind == ReplayItem::What::Frame) {
        Recorded.Play.LastClock += Recorded.Play.Ahead.Step;
        Recorded.Play.Advance();
    } else {
        FailReplay(Recorded.Play.HasAhead
                       ? "it draws a frame of an animated sequence where the recording has none"
                       : "the recording ends inside an animated sequence");
        Recorded.Play.LastClock += FailedFrameStep;
    }
    return Recorded.Play.LastClock;
}

void EndReplay() {
    Recorded.Play.Active = false;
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

// The fields of an event's line, read into the event as its kind says.
// "e" names its command: a line that does not name one names none.
bool ReadFields(const EventKindInfo& kind, const std::vector<std::string_view>& w, InputEvent& e,
                std::string& why) {
    const auto count = static_cast<size_t>(kind.FieldCount);
    if (count == 1 && kind.Fields[0].Field == EventField::Menu) {
        MenuId id;
        if (w.size() != 2 || !MenuCommandByName(std::string(w[1]), id)) {
            why = "it names no menu command";
            return false;
        }
        SetField(e, EventField::Menu, static_cast<int>(id));
        return true;
    }
    if (w.size() != count + 1) {
        why = "it has " + std::to_string(w.size() - 1) + " fields instead of " +
              std::to_string(count);
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const EventFieldInfo& f = kind.Fields[i];
        long long n = 0;
        if (!ReadWholeNumber(w[i + 1], f.Low, f.High, n)) {
            why = "field " + std::to_string(i + 1) + " is not a number from " +
                  std::to_string(f.Low) + " to " + std::to_string(f.High);
            return false;
        }
        SetField(e, f.Field, static_cast<int>(n));
    }
    return true;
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
    // from_chars also reads "nan" and "inf". NaN is neither below low nor above high, so without
    // isfinite it would pass the range test.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

std::string EventText(const InputEvent& e) {
    const EventKindInfo* kind = KindInfo(e.Kind);
    if (!kind)
        return "?";
    if (!*kind->Letter) {
        const RunnerEvents* runner = InstalledRunnerEvents();
        return runner && runner->Write ? runner->Write(e) : "?";
    }
    std::string text = kind->Letter;
    for (int i = 0; i < kind->FieldCount; ++i) {
        const EventField field = kind->Fields[i].Field;
        if (field == EventField::Menu) {
            const char* name = MenuCommandName(e.Menu);
            text += std::string(" ") + (name ? name : "?");
        } else {
            text += " " + std::to_string(FieldValue(e, field));
        }
    }
    return text;
}

bool ReadEventText(const std::string& line, InputEvent& e, std::string& why) {
    const std::vector<std::string_view> w = Words(line);
    if (const EventKindInfo* kind = KindByLetter(w[0])) {
        e = InputEvent{};
        e.Kind = kind->Kind;
        if (!ReadFields(*kind, w, e, why))
            return false;
    } else {
        const RunnerEvents* runner = InstalledRunnerEvents();
        why.clear();
        if (!runner || !runner->Read || !runner->Read(line, e, why)) {
            if (why.empty())
                why = "\"" + VisibleText(w[0].substr(0, 24)) + "\" is no event of the game" +
                      (runner ? "" : " (the headless runner's shortcuts play in vantor-run only)");
            return false;
        }
    }
    return CheckEvent(e, &why);
}

bool StartRecording(const std::string& path, std::string& error) {
    StopRecording();
    Recorded.Rec.File = std::fopen(path.c_str(), "w");
    Recorded.Rec.LastClock = Recorded.Rec.Behind = 0;
    Recorded.Rec.ClockRead = false;
    Recorded.Rec.Width = Recorded.Rec.Height = -1;
    if (!Recorded.Rec.File) {
        error = std::strerror(errno);
        return false;
    }
    Recorded.Rec.Write(Header);
    SetClockFilter(RecordClock);
    SetEventObserver(&Recorded.Rec);
    return true;
}

void StopRecording() {
    if (!Recorded.Rec.File)
        return;
    SetEventObserver(nullptr);
    SetClockFilter(nullptr);
    std::fclose(Recorded.Rec.File);
    Recorded.Rec.File = nullptr;
}

bool Recording() {
    return Recorded.Rec.File != nullptr;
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
    Recorded.Play.Name = shownName;
    Recorded.Play.Text = std::move(text);
    Recorded.Play.Reader.Text = &Recorded.Play.Text;
    Recorded.Play.Lines = check.Number;
    Recorded.Play.Settings = std::move(settings);
    Recorded.Play.Advance();
    // Start-up reads the clock before any event: a clock line the file
    // starts with is its.
    if (Recorded.Play.HasAhead && Recorded.Play.Ahead.Kind == ReplayItem::What::Clock) {
        Recorded.Play.Pending = Recorded.Play.Ahead.Step;
        Recorded.Play.Advance();
    }
    Recorded.Play.Active = true;
    SetClockFilter(ReplayClock);
    ReplaySettings(&Recorded.Play.Settings);
    HoldDoor(true);
    KeepSettingsFile();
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
    return Recorded.Play.Active;
}

bool ReplayStep() {
    if (!Recorded.Play.Active)
        return false;
    while (Recorded.Play.HasAhead && Recorded.Play.Failure.empty()) {
        if (Recorded.Play.Ahead.Kind == ReplayItem::What::Frame) {
            FailReplay("it runs no animated sequence where the recording has one");
            break;
        }
        if (Recorded.Play.Ahead.Kind == ReplayItem::What::Clock) {
            Recorded.Play.Pending += Recorded.Play.Ahead.Step;
            Recorded.Play.Advance();
            continue;
        }
        const InputEvent e = Recorded.Play.Ahead.Event;
        // The door may replay frames of a sequence (the clock's reads move
        // Ahead on): the event is off the list before it is handed over.
        const ReplayItem taken = Recorded.Play.Ahead;
        Recorded.Play.Advance();
        if (!Dispatch(e)) {
            Recorded.Play.Ahead = taken;
            Recorded.Play.HasAhead = true;
            FailReplay("it did not take the event");
            break;
        }
        // A sequence the event started is stepped from the message loop: the
        // next event comes once it is over.
        if (Recorded.Play.Failure.empty() && (e.Kind == EventKind::TimerTick || SequenceRunning()))
            return true;
    }
    EndReplay();
    return false;
}

const std::string& ReplayFailure() {
    return Recorded.Play.Failure;
}

void StopReplay() {
    if (Recorded.Play.Active)
        EndReplay();
    Recorded.Play = Replay{};
}
