#pragma once
#include <string>

// Writes text to a temporary file beside the one at path and renames it over
// it, so the file is either the old one or the new one, never half. The new
// file keeps the old one's permissions. A link stays a link: the file it
// leads to is the one written, even one not made yet. A read-only file, or a
// link that leads nowhere, is left alone. On failure returns false and says
// why in error.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);
