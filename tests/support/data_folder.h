#pragma once
// A private copy of the forge's data folder, for a test that runs the game on
// its real data: in a folder of its own (two test programs running at once
// never share one), without any settings file a run left beside the data, and
// removed with everything in it at the end. Entered, it is the current folder
// the game finds its data and keeps its settings in, as a player's folder is,
// and the folder the test ran in is current again at the end.
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>

// False in a build that has not forged its data (the test then skips).
inline bool ForgedDataPresent() {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(VANTOR_DATA_DIR) / "3DO", ec);
}

enum class DataCopy {
    Entered, // the current folder while the copy lives
    Apart,   // named to the program by its path (--data, a child's folder)
};

class DataFolderCopy {
  public:
    // without: files of the data left out, named as the forge writes them
    // ("MUSIC/INTRO.MOD").
    explicit DataFolderCopy(DataCopy how = DataCopy::Entered,
                            std::initializer_list<const char*> without = {}) {
        namespace fs = std::filesystem;
        std::string name = (fs::temp_directory_path() / "vantor-data-XXXXXX").string();
        if (!mkdtemp(name.data()))
            return;
        Folder = name;
        fs::copy(VANTOR_DATA_DIR, Folder, fs::copy_options::recursive);
        std::error_code ec;
        fs::remove(Folder / "Vantor.Ini", ec);
        for (const char* file : without)
            fs::remove(Folder / file, ec);
        if (how == DataCopy::Entered) {
            Before = fs::current_path();
            fs::current_path(Folder);
        }
    }
    ~DataFolderCopy() {
        std::error_code ec;
        if (!Before.empty())
            std::filesystem::current_path(Before, ec);
        if (Folder.empty())
            return;
        // A test may have taken the write permission off its folder.
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(Folder, ec);
    }
    DataFolderCopy(const DataFolderCopy&) = delete;
    DataFolderCopy& operator=(const DataFolderCopy&) = delete;

    const std::filesystem::path& Path() const { return Folder; }

  private:
    std::filesystem::path Folder, Before;
};
