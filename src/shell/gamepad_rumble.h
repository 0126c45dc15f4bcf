#pragma once
// The controller's rumble: where the game hits the player, the hands feel
// it. Short and light when the player absorbs or creates, a steady low hum
// while an enemy drains the player, a rise through the hyperspace, a long
// one at the end of the game. It is read from what each shown frame shows,
// so it follows a recorded game as well as a played one, and it changes
// nothing of the game. Nothing here knows how a controller is shaken: the
// device layer installs the output.
#include <cstdint>
#include <optional>

// A rumble for the controller: the heavy (low) and the light (high) motor,
// the triggers' motors where there are any, 0..65535 each, for so long.
// All zero: stop.
struct RumbleRequest {
    uint16_t Low = 0, High = 0, LeftTrigger = 0, RightTrigger = 0;
    uint32_t Milliseconds = 0;
    bool Stop() const { return Low == 0 && High == 0 && LeftTrigger == 0 && RightTrigger == 0; }
    bool operator==(const RumbleRequest&) const = default;
};

// What of the game can be felt, as one shown frame has it.
struct RumbleScene {
    int State = -1; // the ScreenState index
    uint32_t Tick = 0;
    int32_t Energy = 0;
    bool InTransit = false;
    float EyeX = 0, EyeY = 0, EyeZ = 0;
    bool PlayerSeen = false; // an enemy fully sees the player's square
    bool DrainTick = false;  // and this frame drains what it sees
    bool operator==(const RumbleScene&) const = default;
};

// The strengths and lengths, named so that tests and readers see the design.
namespace Rumbles {
constexpr RumbleRequest Action{0x2000, 0x5000, 0, 0, 90};
constexpr RumbleRequest Drain{0x2800, 0, 0, 0, 250};
constexpr RumbleRequest GameOver{0xE000, 0x9000, 0x8000, 0x8000, 1500};
constexpr uint32_t Refresh = 100; // ms between the requests of a steady rumble
constexpr uint32_t Climb = 4000;  // ms the hyperspace climbs; it sinks as long
} // namespace Rumbles

// Turns successive frames into rumble requests: a request when something
// starts, changes or needs keeping up, nothing while it goes on by itself.
class RumbleWatcher {
  public:
    std::optional<RumbleRequest> Frame(const RumbleScene& now);

  private:
    enum class Transit { None, Unknown, Transfer, HyperSpace };
    std::optional<RumbleRequest> Steady(const RumbleRequest& r, uint32_t tick);
    std::optional<RumbleRequest> Ease();
    void FollowTransit(const RumbleScene& now);
    RumbleRequest HyperSpace(uint32_t tick) const;

    RumbleScene Before;
    bool Seen = false; // Before holds a frame
    Transit Moving = Transit::None;
    RumbleScene TransitStart;
    bool GameOverFelt = false;
    uint32_t HoldUntil = 0; // a pulse or the long one plays out until then
    bool Holding = false;
    std::optional<RumbleRequest> Hum; // the steady rumble under way
    uint32_t HumSince = 0;            // when it was last asked for
};

// The frame just shown, as the rumble reads it.
RumbleScene CurrentRumbleScene();

// The controller's rumble as it plays, kept with the rest of the controller
// (gamepad_input.cpp), whose reset starts the watcher afresh and keeps the
// output.
// Where the requests go: the device layer's rumble. None: nothing is felt.
using RumbleOutput = void (*)(const RumbleRequest& request);
void SetRumbleOutput(RumbleOutput output);
// The paint routine's last step: what the frame just shown makes the
// controller do. With rumble turned off in the settings, a rumble under way
// stops and nothing more is asked.
void FeelFrame();
