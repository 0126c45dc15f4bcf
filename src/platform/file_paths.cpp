/*
 * Finds data files whose names may differ in slashes or letter case from those on disk, and reads
 * them whole within a size limit. ReadDataFile resolves the name first, while ReadPlainFile takes
 * the path as it stands. Failures come back as a FileRead value, which FileReadProblem can put
 * into words.
 */
#include "platform/file_paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
} // namespace

std::string ResolvePath(const std::string& name) {
    std::string plain = name;
    std::replace(plain.begin(), plain.end(), '\\', '/');
    std::error_code ec;
    // An exact match skips the folder scans below.
    if (plain.empty() || fs::exists(plain, ec))
        return plain;

    fs::path result = plain.front() == '/' ? fs::path("/") : fs::path();
    // With 3do/robot.3do on disk, "3DO/Robot.3DO" first becomes "3do", then that folder is
    // searched for the second part, giving "3do/robot.3do".
    for (const fs::path& part : fs::path(plain).relative_path()) {
        fs::path exact = result / part;
        if (fs::exists(exact, ec)) {
            result = exact;
            continue;
        }
        // An empty path cannot be listed, so a relative name starts its search in ".".
        fs::path dir = result.empty() ? fs::path(".") : result;
        fs::path found;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // If several entries differ only in case, the first one listed wins, and that order is
            // not specified.
            if (SameIgnoringCase(it->path().filename().string(), part.string())) {
                found = result / it->path().filename();
                break;
            }
        }
        if (found.empty())
            return plain;
        result = found;
    }
    return result.string();
}

FileRead ReadDataFile(const std::string& name, std::string& out) {
    return ReadPlainFile(ResolvePath(name), out);
}

FileRead ReadPlainFile(const std::string& path, std::string& out, uintmax_t limit) {
    out.clear();
    // Non-blocking, so that opening a FIFO with no writer does not wait;
    // only a plain file is read after that.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    // Closes the descriptor on every return below.
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    // Checks the opened descriptor, not the path, so the answer holds for the very file being
    // read.
    if (::fstat(fd, &st) != 0)
        return FileRead::Failed;
    if (!S_ISREG(st.st_mode))
        return FileRead::NotAFile;
    if (static_cast<uintmax_t>(st.st_size) > limit)
        return FileRead::TooLarge;
    // Read no more than the limit even if the file grows meanwhile.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        // One read may return less than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileRead::Failed;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    // Drops the unread tail if the file shrank after its size was taken.
    bytes.resize(got);
    out = std::move(bytes);
    return FileRead::Read;
}

std::string FileReadProblem(FileRead result) {
    switch (result) {
    case FileRead::Read:
        return {};
    case FileRead::Missing:
        return "it is missing";
    case FileRead::NotAFile:
        return "it is not a plain file";
    case FileRead::TooLarge:
        return "it is larger than " + std::to_string(DataFileLimit >> 20) + " MB";
    case FileRead::Failed:
        break;
    }
    return "it could not be read";
}

bool ReadWholeFile(const std::string& name, std::string& out) {
    return ReadDataFile(name, out) == FileRead::Read;
}
