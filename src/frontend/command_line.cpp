#include "frontend/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <utility>

namespace {
#ifndef VANTOR_BUILD
#define VANTOR_BUILD "unknown"
#endif
const char* const VersionText = "Vantor 1.09 (build " VANTOR_BUILD ")";

CommandLineReading End(int code) {
    return {std::nullopt, code};
}
} // namespace

CommandLineReading ReadCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName("vantor");
    QCommandLineParser parser;
    parser.setApplicationDescription("Vantor, a first-person 3D strategy game.");
    QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    QCommandLineOption version({"v", "version"}, "Show the version and exit.");
    QCommandLineOption data("data", "Read the game's data from DIR.", "DIR");
    QCommandLineOption fullScreen("fullscreen", "Start in full screen.");
    QCommandLineOption window("window", "Start in a window.");
    QCommandLineOption record("record", "Record the game played into FILE.", "FILE");
    QCommandLineOption replay("replay", "Play the game recorded in FILE again.", "FILE");
    parser.addOptions({help, version, data, fullScreen, window, record, replay});
    auto usage = [&](FILE* to, int code) {
        // With no application object yet, Qt cannot name the program itself.
        QString text = parser.helpText().replace("<executable_name>", "vantor");
        std::fputs(text.toLocal8Bit().constData(), to);
        return End(code);
    };
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "vantor: %s\n", parser.errorText().toLocal8Bit().constData());
        return usage(stderr, 2);
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vantor: unexpected argument '%s'\n",
                     parser.positionalArguments().front().toLocal8Bit().constData());
        return usage(stderr, 2);
    }
    if (parser.isSet(help))
        return usage(stdout, 0);
    if (parser.isSet(version)) {
        std::printf("%s\n", VersionText);
        return End(0);
    }
    for (auto [a, b] : {std::pair{&fullScreen, &window}, std::pair{&record, &replay}}) {
        if (parser.isSet(*a) && parser.isSet(*b)) {
            std::fprintf(stderr, "vantor: --%s and --%s exclude each other\n",
                         a->names().back().toLocal8Bit().constData(),
                         b->names().back().toLocal8Bit().constData());
            return usage(stderr, 2);
        }
    }
    CommandLine out;
    if (parser.isSet(record))
        out.Record = QFileInfo(parser.value(record)).absoluteFilePath();
    if (parser.isSet(replay))
        out.Replay = QFileInfo(parser.value(replay)).absoluteFilePath();
    out.Data = parser.value(data);
    out.FullScreen = parser.isSet(fullScreen);
    out.Window = parser.isSet(window);
    return {out, 0};
}
