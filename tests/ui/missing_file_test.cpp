// A data file that is not there ends the game with a box a newcomer can act
// on: the game's own words, the path it tried and the data folder, shown as
// an error and said on stderr too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "frontend/screen_form.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/shell_state.h"

namespace fs = std::filesystem;

namespace {
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(qApp);
}

// The boxes the window showed, as a player saw them: each is read and
// closed as soon as it is up.
struct BoxSeen {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    std::string Text;
};
} // namespace

TEST(MissingFile, EndsTheGameWithAnErrorThatSaysWhereItLooked) {
    App();
    if (!fs::exists(fs::path(VANTOR_DATA_DIR) / "3DO"))
        GTEST_SKIP() << "no data folder";
    const fs::path old = fs::current_path();
    const fs::path run = fs::temp_directory_path() / ("vantor_missing_" + std::to_string(getpid()));
    fs::remove_all(run);
    fs::copy(VANTOR_DATA_DIR, run, fs::copy_options::recursive);
    fs::remove(run / "PCX" / "INTRO.PCX");
    fs::current_path(run);
    UseVirtualClock(5000, 30);

    std::vector<BoxSeen> boxes;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&boxes] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                boxes.push_back({box->icon(), box->text().toStdString()});
                box->accept();
            }
        }
    });
    watch.start(10);
    testing::internal::CaptureStderr();
    EXPECT_THROW(TScreenForm form(WindowOptions{true, false}), ProgramEnded);
    const std::string err = testing::internal::GetCapturedStderr();
    watch.stop();

    const std::string expected =
        "D3E: The file PCX\\INTRO.PCX is missing\nLooked for: " + (run / "PCX/INTRO.PCX").string() +
        "\nData folder: " + run.string() + " (another one: --data DIR or VANTOR_DATA)";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].Text, expected);
    EXPECT_NE(err.find(expected + "\n"), std::string::npos) << err;

    UseHeadlessHost();
    ResetShellState();
    fs::current_path(old);
    fs::remove_all(run);
}
