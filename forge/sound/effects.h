#pragma once
#include <string>

#include "sound/synth.h"

namespace synth {
Signal MakeSelect();
Signal MakeExplode();
Signal MakeAbsorbLoop();
Signal MakeMove();
Signal MakeWrap();
Signal MakeMeanyCreate();
Signal MakeMeanyLoop();
Signal MakeClick();
Signal MakeKey();

// The spoken announcements, each over its own few bars of sound; a jingle
// with the phrase's rhythm when no speech synthesiser is at hand.
enum class Announcement { Welcome, Congratulations, GameOver, Arena, LevelCleared };
Signal MakeAnnouncement(Announcement which, bool allowSpeech = true);
// Its two layers before they are mixed and made loud: the voice (or the
// jingle standing in for it) and the bed under it, at their relative levels.
struct AnnouncementLayers {
    Signal Voice, Bed;
    bool Spoken = false;
};
AnnouncementLayers MakeAnnouncementLayers(Announcement which, bool allowSpeech = true);
// How far the voice stands over the bed where it speaks, in dB of power.
double VoiceOverBedDb(const AnnouncementLayers& layers);

// The three in-game background loops, one per landscape colour scheme.
Signal MakeLandscapeLoop(int scheme);
} // namespace synth
