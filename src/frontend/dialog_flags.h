#pragma once
#include <Qt>

// The title bar of the key and About dialogs: a close box and the system
// menu, nothing to minimise or maximise. Without the customising flag the
// desktop is told every button is wanted.
constexpr Qt::WindowFlags DialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint;
