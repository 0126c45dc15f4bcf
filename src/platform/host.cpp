/*
 * Holds the one pointer through which the game reaches its host. SetHost stores it without taking
 * ownership, so the host must outlive its use here.
 */
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>

namespace {
// The host the program installed.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Host* Current = nullptr;
} // namespace

Host& TheHost() {
    if (!Current) {
        std::fprintf(stderr, "vantor: no host installed (a window, the headless runner or a "
                             "test's host must be set before the game runs)\n");
        std::abort();
    }
    return *Current;
}

void SetHost(Host* host) {
    Current = host;
}

bool HostInstalled() {
    return Current != nullptr;
}

void FatalMessage(const std::string& text) {
    // Shown before EndProgram, which exits or throws and so never comes back here.
    TheHost().ShowError(text);
    TheHost().EndProgram(1);
    std::abort(); // a host's EndProgram never returns
}
