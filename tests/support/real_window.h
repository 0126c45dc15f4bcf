#pragma once
// The real main window on the forge's data, for a test of what the window
// does: a private copy of the data folder entered, each window started on a
// virtual clock at 5000 ms stepping 30 ms, and at the end the window gone, a headless host for the
// game's calls and the shell as at start (no recording, no replay, the door
// open), then the data folder removed. Skips where no data is forged.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSize>
#include <memory>
#include <optional>

#include "frontend/screen_form.h"
#include "headless/headless_host.h"
#include "platform/clock.h"
#include "shell/shell_state.h"
#include "support/data_folder.h"
#include "support/test_application.h"

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        if (!ForgedDataPresent())
            GTEST_SKIP() << "no data folder";
        Data.emplace();
    }
    void TearDown() override {
        CloseWindow();
        Data.reset();
    }

    // A new window in place of any there was, made (and so started) but not
    // shown.
    TScreenForm& MakeWindow() {
        CloseWindow();
        UseVirtualClock(5000, 30);
        Form = std::make_unique<TScreenForm>(Unattended);
        return *Form;
    }
    // The same, shown at `size` (as made where empty) and active, with what
    // its showing posted handled.
    TScreenForm& ShowWindow(QSize size = {}) {
        MakeWindow();
        if (!size.isEmpty())
            Form->resize(size);
        Form->show();
        Form->activateWindow();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return *Form;
    }
    // The window gone, and the game as a fresh window finds it.
    void CloseWindow() {
        Form.reset();
        UseHeadlessHost(); // the game's calls need a host once the window is gone
        ResetShellState();
    }

    std::optional<DataFolderCopy> Data;
    std::unique_ptr<TScreenForm> Form;
};
