#include "frontend/program.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/audio.h"
#include "frontend/command_line.h"
#include "frontend/no_display.h"
#include "frontend/screen_form.h"
#include "frontend/sdl_audio.h"
#include "frontend/sdl_gamepad.h"
#include "platform/clock.h"
#include "platform/data_location.h"
#include "platform/visible_text.h"
#include "shell/door.h"
#include "shell/menus.h"
#include "shell/picture_place.h"
#include "shell/recording.h"
#include "shell/settings.h"

namespace {
std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Finds the data, makes it the current folder (every data file is named
// relative to it) and says where the settings go. False, with the message
// shown, when there is no data anywhere.
bool EnterDataFolder(const CommandLine& line) {
    DataSearch search;
    std::error_code ec;
    search.CurrentFolder = std::filesystem::current_path(ec).string();
    search.DataOption = line.Data;
    search.DataVariable = Environment("VANTOR_DATA");
    search.ExecutableFolder = QCoreApplication::applicationDirPath().toStdString();
    search.ConfigHome = Environment("XDG_CONFIG_HOME");
    search.Home = Environment("HOME");
    DataLocation where = FindDataLocation(search);
    if (!where.Found) {
        std::string text = DataMissingMessage(where);
        std::fprintf(stderr, "%s\n", text.c_str());
        QMessageBox::critical(nullptr, "Vantor", QString::fromStdString(text));
        return false;
    }
    // As bytes: a folder name need not be valid UTF-8.
    std::filesystem::current_path(where.DataFolder, ec);
    UseSettingsFolder(where.SettingsFolder);
    return true;
}

// The forge draws the icon from the game's own robot; every window wears it.
void UseGameIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QString file = QString("icons/vantor-%1.png").arg(size);
        if (QFileInfo::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

// "--record FILE" and "--replay FILE": a recorded game, written or played.
bool StartRecordingOrReplay(const CommandLine& line) {
    const bool replay = !line.Replay.empty();
    if (!replay && line.Record.empty())
        return true;
    std::string error;
    if (replay ? StartReplay(line.Replay, error) : StartRecording(line.Record, error))
        return true;
    // A replay's reason names the file and the line; a recording's the system's.
    if (replay)
        std::fprintf(stderr, "vantor: cannot replay %s\n", error.c_str());
    else
        std::fprintf(stderr, "vantor: cannot record to %s: %s\n", VisibleText(line.Record).c_str(),
                     error.c_str());
    return false;
}

} // namespace

int RunVantor(int argc, char** argv) {
    CommandLineReading reading = ReadCommandLine(argc, argv);
    if (!reading.Options)
        return reading.ExitCode;
    const CommandLine& line = *reading.Options;
    RequireDisplay();
    QApplication app(argc, argv);
    DisplayFound();
    QApplication::setApplicationName("Vantor");
    QGuiApplication::setDesktopFileName("vantor");
    if (!EnterDataFolder(line))
        return 1;
    UseGameIcon();
    UseRealClock();
    if (!StartRecordingOrReplay(line))
        return 2;
    RegisterSdlAudioDevice();
    int result = 0;
    try {
        TScreenForm form;
        // The command line outranks the saved choice; not a command of the
        // game's own, so a recording does not see it.
        if (line.FullScreen || line.Window) {
            SetFullScreenOn(line.FullScreen);
            SetMenuChecked(MenuId::FullScreen, FullScreenOn);
        }
        form.ShowAsSaved();
        result = app.exec();
        CloseDoor(); // its drawing finishes while the window is there
    } catch (const ProgramEnded&) {
        result = 1;
    }
    AudioShutdown();
    StopGamepadDevice();
    StopRecording();
    return result;
}
