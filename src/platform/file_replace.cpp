#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
// As many links in a row as the system itself follows.
constexpr int MostLinks = 40;

// The file the new text replaces. A settings file that is a link to one
// kept elsewhere (a synced folder) stays a link: the text goes to the file
// at the end of the links, whether or not that file exists yet. False when
// the links lead nowhere (a loop, or one that cannot be read).
bool FileBehindLinks(const std::string& path, std::string& file) {
    namespace fs = std::filesystem;
    fs::path p = path;
    for (int links = 0; links <= MostLinks; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            file = p.string();
            return true;
        }
        fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return false;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return false;
}

// A player who took the write permission off the file meant it to stay as
// it is, even though the folder would let a new file be renamed over it.
// The permission bits are asked too: they do not stop the superuser.
bool ReadOnlyFile(const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0)
        return false; // not there yet
    return access(file.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

// The old file's permissions, or the usual ones for a file not there yet.
mode_t ModeFor(const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) == 0)
        return old.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Fills the temporary file and puts it in the old one's place; 0, or the
// first errno that stopped it.
int WriteAndRename(int fd, const std::string& temp, const std::string& path,
                   const std::string& text) {
    int failure = 0;
    auto check = [&failure](bool ok) {
        if (!ok && !failure)
            failure = errno ? errno : EIO;
        return ok && !failure;
    };
    check(fchmod(fd, ModeFor(path)) == 0);
    for (size_t done = 0; !failure && done < text.size();) {
        errno = 0;
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (check(n > 0))
            done += static_cast<size_t>(n);
    }
    if (!failure)
        check(fsync(fd) == 0);
    check(close(fd) == 0);
    if (!failure)
        check(rename(temp.c_str(), path.c_str()) == 0);
    return failure;
}

// The rename itself lasts only once the folder is on the disk too.
void SyncFolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}
} // namespace

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
    std::string file;
    if (!FileBehindLinks(path, file)) {
        error = "the link does not lead to a file, so it was left as it is";
        return false;
    }
    if (ReadOnlyFile(file)) {
        error = "the file is read-only, so it was left as it is";
        return false;
    }
    std::string temp = file + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (int failure = WriteAndRename(fd, temp, file, text)) {
        unlink(temp.c_str());
        error = std::strerror(failure);
        return false;
    }
    SyncFolderOf(file);
    return true;
}
