#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// A folder of its own for a test, removed with everything in it.
struct ScratchFolder {
    std::filesystem::path Path;
    ScratchFolder() {
        std::string t = (std::filesystem::temp_directory_path() / "vantor-run-XXXXXX").string();
        if (mkdtemp(t.data()))
            Path = t;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// One run of a program of ours as a player starts it: in a folder, with an
// environment of the test's choosing only, its output kept. A run that has
// not ended after `seconds` is ended (Ended false).
struct ProgramRun {
    bool Ended = false;
    int Exit = -1; // the exit code when it exited; -1 otherwise
    std::string Out, Err;
};

inline ProgramRun RunProgram(const std::vector<std::string>& command,
                             const std::vector<std::string>& environment,
                             const std::filesystem::path& folder, double seconds = 20) {
    namespace fs = std::filesystem;
    ProgramRun run;
    fs::path out = folder / "run.out", err = folder / "run.err";
    std::vector<std::string> args = command, env = environment;
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return run;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.Ended = status != -1;
    if (run.Ended && WIFEXITED(status))
        run.Exit = WEXITSTATUS(status);
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    run.Out = slurp(out);
    run.Err = slurp(err);
    return run;
}
