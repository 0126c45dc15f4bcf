#include "platform/file_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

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

bool ReadWholeFile(const std::string& name, std::string& out) {
    std::ifstream in(ResolvePath(name), std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
