// A data file that is not there ends the game with a box a newcomer can act
// on: the game's own words, the path it tried and the data folder, shown as
// an error and said on stderr too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <string>

#include "frontend/screen_form.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/shell_state.h"
#include "support/data_folder.h"
#include "support/test_application.h"

namespace fs = std::filesystem;

namespace {
// The boxes the window showed, as a player saw them: each is read and
// closed as soon as it is up.
struct BoxSeen {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    std::string Text;
};
} // namespace

TEST(MissingFile, EndsTheGameWithAnErrorThatSaysWhereItLooked) {
    TestApplication();
    if (!ForgedDataPresent())
        GTEST_SKIP() << "no data folder";
    const DataFolderCopy data(DataCopy::Entered, {"PCX/INTRO.PCX"});
    const fs::path& run = data.Path();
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
}
