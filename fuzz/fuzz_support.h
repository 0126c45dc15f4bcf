#pragma once
// What every fuzz target shares: the headless host, on which a reader that
// would end the program throws ProgramEnded instead, and a guard that turns
// that into an ordinary return so the next input can run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "headless/headless_host.h"
#include "platform/host.h"

inline std::string InputBytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs one input. The host's message list is emptied each time: it would
// otherwise grow by one message per damaged input for the whole campaign.
template <class Run> void Guarded(Run run) {
    HeadlessHost* host = Headless();
    if (!host)
        host = &UseHeadlessHost(); // the first input: the program has no host of its own
    host->Messages.clear();
    try {
        run();
    } catch (const ProgramEnded&) {
        // the "damaged" or "missing" message was shown, as the game would
    }
}
