#include "shell/gamepad_rumble.h"

#include <algorithm>
#include <cmath>

#include "world/land_grid.h"
#include "world/world_state.h"

namespace {
bool Playing(const RumbleScene& s) {
    return s.State == static_cast<int>(ScreenState::Playing);
}

uint16_t Strength(float part) {
    return static_cast<uint16_t>(std::lround(std::clamp(part, 0.0f, 1.0f) * 65535.0f));
}
} // namespace

// The hyperspace climbs for four seconds, the hum growing with it from
// light to strong, and sinks for as long, dying away as it lands.
RumbleRequest RumbleWatcher::HyperSpace(uint32_t tick) const {
    const float t = static_cast<float>(tick - TransitStart.Tick);
    const float climb = static_cast<float>(Rumbles::Climb);
    const float part = t <= climb ? 0.15f + 0.85f * t / climb : 1.0f - 0.85f * (t - climb) / climb;
    RumbleRequest r;
    r.Low = Strength(part);
    r.High = Strength(part * 0.5f);
    r.LeftTrigger = r.RightTrigger = Strength(part * 0.6f);
    r.Milliseconds = 2 * Rumbles::Refresh;
    return r;
}

// A transfer and a hyperspace are both a transit; a hyperspace climbs where
// it stands, a transfer moves across at once.
void RumbleWatcher::FollowTransit(const RumbleScene& now) {
    if (!now.InTransit || !Playing(now)) {
        Moving = Transit::None;
        return;
    }
    if (Moving == Transit::None) {
        Moving = Transit::Unknown;
        TransitStart = now;
        return;
    }
    if (Moving != Transit::Unknown)
        return;
    if (now.EyeX != TransitStart.EyeX || now.EyeZ != TransitStart.EyeZ)
        Moving = Transit::Transfer;
    else if (now.EyeY > TransitStart.EyeY)
        Moving = Transit::HyperSpace;
}

// A rumble that lasts while its cause does: asked for again before the last
// request runs out, and again at once when its strength changes.
std::optional<RumbleRequest> RumbleWatcher::Steady(const RumbleRequest& r, uint32_t tick) {
    const bool same = Hum && Hum->Low == r.Low && Hum->High == r.High &&
                      Hum->LeftTrigger == r.LeftTrigger && Hum->RightTrigger == r.RightTrigger;
    if (same && tick - HumSince < Rumbles::Refresh)
        return std::nullopt;
    Hum = r;
    HumSince = tick;
    return r;
}

// Nothing to feel: a steady rumble under way stops.
std::optional<RumbleRequest> RumbleWatcher::Ease() {
    if (!Hum)
        return std::nullopt;
    Hum.reset();
    return RumbleRequest{};
}

std::optional<RumbleRequest> RumbleWatcher::Frame(const RumbleScene& now) {
    const RumbleScene before = Before;
    const bool continued = Seen && Playing(before) && Playing(now);
    Before = now;
    Seen = true;
    FollowTransit(now);
    if (Holding && static_cast<int32_t>(now.Tick - HoldUntil) < 0)
        return std::nullopt; // a pulse or the long one plays out first
    Holding = false;
    if (Playing(now) && now.Energy < 0) {
        if (GameOverFelt)
            return std::nullopt;
        GameOverFelt = true;
        Holding = true;
        HoldUntil = now.Tick + Rumbles::GameOver.Milliseconds;
        Hum.reset();
        return Rumbles::GameOver;
    }
    if (now.Energy >= 0)
        GameOverFelt = false;
    if (Moving == Transit::HyperSpace)
        return Steady(HyperSpace(now.Tick), now.Tick);
    // Energy that comes or goes between two frames of play, with the player
    // standing still and no enemy draining: an absorb or a creation.
    const bool drained = now.PlayerSeen && now.DrainTick;
    if (continued && !now.InTransit && !before.InTransit && now.Energy != before.Energy &&
        !drained) {
        Holding = true;
        HoldUntil = now.Tick + Rumbles::Action.Milliseconds;
        Hum.reset();
        return Rumbles::Action;
    }
    if (Playing(now) && now.PlayerSeen && !now.InTransit)
        return Steady(Rumbles::Drain, now.Tick);
    return Ease();
}

RumbleScene CurrentRumbleScene() {
    const int x = PlayerSquareX(), z = PlayerSquareZ();
    const bool onGrid = x >= 0 && x < GridSize && z >= 0 && z < GridSize;
    return {.State = CurrentStateIndex(),
            .Tick = Clock.LastPaintTick,
            .Energy = Player.Energy,
            .InTransit = Player.InTransit,
            .EyeX = Player.EyeX,
            .EyeY = Player.EyeY,
            .EyeZ = Player.EyeZ,
            .PlayerSeen =
                onGrid && Land.LandGrid[static_cast<size_t>(x)][static_cast<size_t>(z)].Seen,
            .DrainTick = Counters.DrainTick};
}
