#pragma once
#include <cstdint>
#include <string>

// Data files are named the Windows way ("3DO\Robot.3DO", upper-cased names from
// Texture.Def). This turns such a name into a path that exists here: backslashes
// become slashes and each component that is missing under its exact name is
// matched without regard to case. A name that matches nothing comes back with
// only its slashes changed, so the caller's "missing file" message names it.
std::string ResolvePath(const std::string& name);

// What reading a data file came to. Only a plain file is read, and only up
// to DataFileLimit bytes: a folder, a device or a pipe named where a file is
// expected would otherwise throw, or read without end.
enum class FileRead { Read, Missing, NotAFile, TooLarge, Failed };
constexpr uintmax_t DataFileLimit = uintmax_t{64} << 20; // the largest data file is under 1 MB

FileRead ReadDataFile(const std::string& name, std::string& out);
// The same rules for a path named exactly as given (a recording, a file of
// the command line): opened without blocking, so a pipe or a device is
// refused rather than waited on, and read to no more than limit bytes.
FileRead ReadPlainFile(const std::string& path, std::string& out, uintmax_t limit = DataFileLimit);
// What is wrong with a file that was there but not read, for a "damaged"
// message: "it is not a plain file", ...
std::string FileReadProblem(FileRead result);

// Reads a whole file; false if it cannot be opened or read.
bool ReadWholeFile(const std::string& name, std::string& out);
