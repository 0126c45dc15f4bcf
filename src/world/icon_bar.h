#pragma once
#include <cstdint>

struct EyePass;

// Pick ids the icon bar gives its models in IconScene; the click handler
// turns a hit into the matching action. The eye (and its frame) carry
// IconIdLookEnemy; any id from it upward means the eye.
enum IconId : int32_t {
    IconIdTeleport = 2,
    IconIdTree = 3,
    IconIdBlock = 4,
    IconIdEnergy = 5, // the energy display: not an action
    IconIdHyperSpace = 6,
    IconIdAbsorb = 7,
    IconIdRobot = 8,
    IconIdTurn = 9,
    IconIdLookEnemy = 256,
};

// The small cross at the centre of the eye's picture.
void DrawCrosshair(const EyePass& eye);
// The map of the whole landscape at the right edge of the eye's picture.
void DrawMap(const EyePass& eye);
// One map line between two points in square coordinates.
void MapLine(const EyePass& eye, int x0, int z0, int x1, int z1, uint8_t colour);
// The icon bar of one eye: sets ActionAvailable always, and with draw
// renders the icons, the energy display and the eye into its picture.
void RunIconBar(bool draw, const EyePass& eye);
// The crosshair and map arm length / map scale for a frame width.
int CrosshairArm(int width);
int MapScale(int width);
class FrameBuffer;
// The same for a frame buffer of the current render size: by its width for
// the six sizes, by its height's reference (HudReferenceFor) for a picture
// of square pixels, by its width again where its overlay follows the width
// (HudFollowsWidth: the nearest of the six widths, or of 1280's multiples).
int CrosshairArmOf(const FrameBuffer& fb);
int MapScaleOf(const FrameBuffer& fb);
