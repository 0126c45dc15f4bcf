#include "platform/file_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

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
    if (plain.empty() || fs::exists(plain, ec))
        return plain;

    fs::path result = plain.front() == '/' ? fs::path("/") : fs::path();
    for (const fs::path& part : fs::path(plain).relative_path()) {
        fs::path exact = result / part;
        if (fs::exists(exact, ec)) {
            result = exact;
            continue;
        }
        fs::path dir = result.empty() ? fs::path(".") : result;
        fs::path found;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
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
    out.clear();
    const std::string path = ResolvePath(name);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return FileRead::Missing;
    if (!fs::is_regular_file(status))
        return FileRead::NotAFile;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return FileRead::Failed;
    if (size > DataFileLimit)
        return FileRead::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileRead::Failed;
    // Read no more than the limit even if the file grows meanwhile.
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    out.resize(static_cast<size_t>(in.gcount()));
    if (in.bad())
        return FileRead::Failed;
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
