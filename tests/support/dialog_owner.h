#pragma once
// A window's dialogs without the window: a plain widget owns them, in the
// test program's one application object. At the end the dialogs go first,
// then their owner, then whatever deletion they left waiting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <memory>

#include "frontend/dialogs.h"
#include "support/test_application.h"

class DialogOwner : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApplication();
        Owner = new QWidget;
        Dialogs = std::make_unique<WindowDialogs>(*Owner);
    }
    void TearDown() override {
        Dialogs.reset();
        delete Owner;
        Owner = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* Owner = nullptr;
    std::unique_ptr<WindowDialogs> Dialogs;
};
