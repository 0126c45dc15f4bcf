// The program's command line, parsed in process: the bytes are the
// arguments after the program's name, one between each NUL byte.
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = InputBytes(data, size);
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const CommandLineText text = ParseCommandLine(arguments);
    // Options to run with come with nothing said and every file named.
    if (text.Reading.Options) {
        const CommandLine& line = *text.Reading.Options;
        const bool relative = (!line.Record.empty() && line.Record[0] != '/') ||
                              (!line.Replay.empty() && line.Replay[0] != '/');
        if (text.Reading.ExitCode != 0 || !text.Err.empty() || !text.Out.empty() || relative)
            std::abort();
    } else if (text.Reading.ExitCode == 2 && text.Err.empty()) {
        std::abort(); // a mistake is always said
    }
    return 0;
}
