// Writes the seventeen WAVE files of the game and its title module.
#include <string>

#include "forge.h"
#include "forge_io.h"
#include "sound/effects.h"
#include "sound/module.h"

void ForgeSounds(const std::filesystem::path& data) {
    using namespace synth;
    auto write = [&](const char* name, const Signal& s) {
        // The std::string wrap is needed because two char pointers can't be joined with +.
        WriteDataFile(data, std::string("WAV/") + name, WaveFile(s));
    };
    write("SELECT.WAV", MakeSelect());
    write("EXPLODE.WAV", MakeExplode());
    // Made without FadeEnds, as MEANY.WAV is, because a fade would leave a dip at each repeat.
    write("ABSORB.WAV", MakeAbsorbLoop());
    write("MOVE.WAV", MakeMove());
    write("WRAP.WAV", MakeWrap());
    write("MEANYCRE.WAV", MakeMeanyCreate());
    write("MEANY.WAV", MakeMeanyLoop());
    // allowSpeech keeps its default of true, so the jingle is heard only when Speak returns false.
    write("WELCOME.WAV", MakeAnnouncement(Announcement::Welcome));
    write("CONGRATU.WAV", MakeAnnouncement(Announcement::Congratulations));
    write("GAMEOVER.WAV", MakeAnnouncement(Announcement::GameOver));
    write("ARENA.WAV", MakeAnnouncement(Announcement::Arena));
    write("LEVCLEAR.WAV", MakeAnnouncement(Announcement::LevelCleared));
    write("CLICK.WAV", MakeClick());
    write("KEY.WAV", MakeKey());
    // Schemes run 0 to 2; another number would play scheme 0's song with different drum noise
    // seeds.
    write("MUSIC1.WAV", MakeLandscapeLoop(0));
    write("MUSIC2.WAV", MakeLandscapeLoop(1));
    write("MUSIC3.WAV", MakeLandscapeLoop(2));
}

void ForgeMusic(const std::filesystem::path& data) {
    // Written as MakeIntroModule returns it, with no WaveFile step.
    WriteDataFile(data, "MUSIC/INTRO.MOD", MakeIntroModule());
}
