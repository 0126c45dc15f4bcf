#include "world/icon_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_buffer.h"
#include "engine/scene.h"
#include "world/game_input.h"
#include "world/land_grid.h"
#include "world/pick_ids.h"
#include "world/world_state.h"

namespace {

// Sizes that follow the six render widths; a width between them takes the
// size of the next smaller one.
int SizeForWidth(int width, const int (&sizes)[6]) {
    static constexpr int Widths[6] = {160, 320, 640, 800, 1024, 1280};
    int size = sizes[0];
    for (int i = 0; i < 6; ++i) {
        if (width >= Widths[i])
            size = sizes[i];
    }
    return size;
}

struct IconPlace {
    int32_t Id;
    int32_t X, Y, Z;
    int32_t FrameX, FrameY, FrameZ;
};

constexpr IconPlace TeleportPlace{IconIdTeleport, -700, 550, 800, -900, 700, 1020};
constexpr IconPlace BlockPlace{IconIdBlock, -470, 550, 800, -600, 700, 1020};
constexpr IconPlace AbsorbPlace{IconIdAbsorb, -230, 550, 800, -300, 700, 1020};
constexpr IconPlace RobotPlace{IconIdRobot, 0, 550, 800, 0, 700, 1020};
constexpr IconPlace TurnPlace{IconIdTurn, 230, 530, 800, 300, 700, 1020};
constexpr IconPlace HyperSpacePlace{IconIdHyperSpace, 470, 550, 800, 600, 700, 1020};
constexpr IconPlace TreePlace{IconIdTree, 700, 550, 800, 900, 700, 1020};
constexpr IconPlace EyePlace{IconIdLookEnemy, -810, -585, 900, -900, -650, 1000};

// Where an icon keeps its place when the picture is wider or taller than the
// one its layout was made for: the row of actions at the top edge, the
// energy display and the eye in the bottom corners.
enum class Anchor { Top, BottomLeft, BottomRight };

struct IconPass {
    bool Draw;
    int32_t Hover;
    Scene& Icons;
    // Pixels from the layout's place to the picture's edges (square-pixel
    // pictures only; 0 for the six sizes): the sides for the bottom corners,
    // up for the row and down for the bottom corners.
    int32_t ShiftX = 0, ShiftY = 0;
    // Pixels the bottom corners are drawn lower on the picture itself (higher
    // in a frame a little shorter than its layout's 4:3 picture), by the
    // scene's centre row while they are listed: moved down in the scene, a
    // window much taller than its 4:3 picture would see them from below,
    // stretched, and a frame's near edge past the bottom.
    int32_t DrawnLower = 0;

    // The place moved by the shift, in the units of the place's depth.
    IconPlace Placed(const IconPlace& at, Anchor anchor) const {
        if (ShiftX == 0 && ShiftY == 0)
            return at;
        const int dx = anchor == Anchor::Top ? 0 : anchor == Anchor::BottomLeft ? -ShiftX : ShiftX;
        const int dy = anchor == Anchor::Top ? ShiftY : -ShiftY;
        IconPlace p = at;
        p.X += Units(dx, at.Z);
        p.Y += Units(dy, at.Z);
        p.FrameX += Units(dx, at.FrameZ);
        p.FrameY += Units(dy, at.FrameZ);
        return p;
    }
    static int32_t Units(int pixels, int32_t depth) {
        const int f = std::max<int>(IconScene.FocalX, 1);
        return static_cast<int32_t>(std::lround(double(pixels) * depth / f));
    }
};

constexpr IconPlace EnergyPlace{IconIdEnergy, 700, -550, 800, 700, -550, 800};

// The shift of a square-pixel picture from the layout of its reference
// height (a 4:3 picture that tall) to its own edges.
void ShiftToEdges(IconPass& pass, const FrameBuffer& fb) {
    if (RenderShape != ViewShape::SquarePixels)
        return;
    if (HudFollowsWidth(fb.Width, fb.Height)) {
        // The layout of a 4:3 picture of this width, whose middle the icon
        // scene is centred on at the top of the picture: the row where it is
        // there, unmoved (a spinning icon moved far off the axis would grow
        // past the edge), the energy and the eye drawn lower, in the bottom
        // corners.
        pass.DrawnLower = fb.Height - fb.Width * 3 / 4;
        return;
    }
    const HudReference r = HudReferenceFor(fb.Height);
    const int height = r.Factor * r.Height, width = height * 4 / 3;
    pass.ShiftX = (fb.Width - width) / 2;
    pass.ShiftY = (fb.Height - height) / 2;
}

// The icon scene's centre row for the models listed meanwhile: those of a
// bottom corner are seen as the layout's picture sees them, DrawnLower
// pixels lower. Their faces are flat; a textured one would still be drawn
// whole, its texels as the scene's own centre sees it.
class CornerRow {
  public:
    CornerRow(const IconPass& pass, Anchor anchor) : Icons(pass.Icons), Row(Icons.CentreY) {
        if (anchor != Anchor::Top)
            Icons.CentreY = static_cast<uint16_t>(Row + pass.DrawnLower);
    }
    ~CornerRow() { Icons.CentreY = Row; }
    CornerRow(const CornerRow&) = delete;
    CornerRow& operator=(const CornerRow&) = delete;

  private:
    Scene& Icons;
    uint16_t Row;
};

// An icon and the frame behind it, lit while the pointer was over it in the
// previous frame's icons.
void DrawIcon(const IconPass& pass, const ModelVar& icon, const IconPlace& place, int32_t yaw,
              int32_t roll, int32_t pitch, bool hot, Anchor anchor = Anchor::Top) {
    if (!pass.Draw || !Settings.IconBarShown)
        return;
    const IconPlace at = pass.Placed(place, anchor);
    const CornerRow row(pass, anchor);
    DrawModel(icon, at.X, at.Y, at.Z, yaw, roll, pitch, at.Id, pass.Icons);
    DrawModel(hot ? Models.IconFrameHot : Models.IconFrame, at.FrameX, at.FrameY, at.FrameZ, 0, 0,
              0, at.Id, pass.Icons);
}

void DrawSpinningIcon(const IconPass& pass, const ModelVar& icon, const IconPlace& at, int32_t yaw,
                      int32_t roll, int32_t pitch) {
    DrawIcon(pass, icon, at, yaw, roll, pitch, pass.Hover == at.Id);
}

// The spins run on for as long as the game does; doubling wraps the way
// the spins themselves do.
int32_t Twice(int32_t a) {
    return static_cast<int32_t>(2u * static_cast<uint32_t>(a));
}

struct SquareActions {
    bool Absorb = false, Block = false, Tree = false, Robot = false, Teleport = false;
};

SquareActions SquareActionsFor(int sx, int sz) {
    SquareActions a;
    const LandCell& c = Land.LandGrid[sx][sz];
    bool own = sx == PlayerSquareX() && sz == PlayerSquareZ();
    if (own)
        return a;
    bool holds = c.Trees > 0 || c.Blocks > 0 || c.Robots > 0 || c.HasEnemy || c.HasMeanie;
    bool clear = c.Trees == 0 && c.Robots == 0 && !c.HasEnemy && !c.HasMeanie;
    a.Absorb = holds && Watchers.EnemyList.Count > 0;
    a.Block = clear && c.Blocks < 40 && Player.Energy >= 2;
    a.Tree = clear && Player.Energy >= 1;
    a.Robot = clear && Player.Energy >= 3;
    a.Teleport = c.Robots == 1;
    return a;
}

void RunSquareIcons(const IconPass& pass) {
    int sx = Input.SelectedSquare.X, sz = Input.SelectedSquare.Z;
    if (sx < 0)
        return;
    // A selection off the grid offers nothing rather than reading past it.
    SquareActions a;
    if (sx < GridSize && sz >= 0 && sz < GridSize)
        a = SquareActionsFor(sx, sz);
    SetActionAvailable(ActRobot, a.Robot);
    if (a.Robot)
        DrawSpinningIcon(pass, Models.IconRobot, RobotPlace, Counters.HudSpin1, Counters.HudSpin2,
                         0);
    SetActionAvailable(ActTeleport, a.Teleport);
    if (a.Teleport) {
        DrawSpinningIcon(pass, Models.IconTeleport, TeleportPlace, Counters.HudSpin1,
                         Counters.HudSpin2, Counters.HudSpin3);
    }
    SetActionAvailable(ActTree, a.Tree);
    if (a.Tree)
        DrawSpinningIcon(pass, Models.IconTree, TreePlace, Counters.HudSpin1, Counters.HudSpin2,
                         Counters.HudSpin3);
    SetActionAvailable(ActAbsorb, a.Absorb);
    if (a.Absorb)
        DrawSpinningIcon(pass, Models.IconAbsorb, AbsorbPlace, Counters.HudSpin1, Counters.HudSpin2,
                         Counters.HudSpin3);
    SetActionAvailable(ActBlock, a.Block);
    if (a.Block) {
        DrawSpinningIcon(pass, Models.IconBlock, BlockPlace, Twice(Counters.HudSpin1),
                         Twice(Counters.HudSpin2), Twice(Counters.HudSpin3));
    }
}

// One face of the energy model per unit, up to 40; more shows the extra part.
void RunEnergyDisplay(const IconPass& pass) {
    if (Player.Energy <= 0)
        return;
    if (Models.EnergyModel && !Models.EnergyModel->Faces.empty()) {
        // A model with fewer faces than units shows what it has.
        auto faces = static_cast<int32_t>(Models.EnergyModel->Faces.size());
        Models.EnergyModel->LastFace =
            static_cast<uint16_t>(std::min({Player.Energy, 40, faces}) - 1);
    }
    if (!pass.Draw)
        return;
    const IconPlace at = pass.Placed(EnergyPlace, Anchor::BottomRight);
    const CornerRow row(pass, Anchor::BottomRight);
    if (Player.Energy > 40)
        DrawModel(Models.EnergyPlusModel, at.X, at.Y, at.Z, 0, 0, 0, IconIdEnergy, pass.Icons);
    DrawModel(Models.EnergyModel, at.X, at.Y, at.Z, 16384, 0, 0, IconIdEnergy, pass.Icons);
}

void RunEyeIndicator(const IconPass& pass) {
    if (Watchers.SeenByIndex < 0) {
        SetActionAvailable(ActLookEnemy, false);
        return;
    }
    SetActionAvailable(ActLookEnemy, true);
    DrawIcon(pass, Watchers.SeenOnlyPartly ? Models.HalfEyeModel : Models.EyeModel, EyePlace, 0, 0,
             0, pass.Hover >= IconIdLookEnemy, Anchor::BottomLeft);
}

} // namespace

int CrosshairArm(int width) {
    static constexpr int Arms[6] = {1, 2, 4, 6, 8, 10};
    return SizeForWidth(width, Arms);
}

int MapScale(int width) {
    static constexpr int Scales[6] = {1, 2, 4, 6, 7, 8};
    return SizeForWidth(width, Scales);
}

namespace {
struct WidthReference {
    int Width = 320, Factor = 1;
};

// The nearest of the six widths, or of 1280's whole multiples, as the
// heights have it (HudReferenceFor): a window a few pixels narrower than
// 320 keeps 320's crosshair and map rather than halving them, and one of
// 3000 x 2500 does not have 1280's, lost in it.
WidthReference WidthReferenceFor(int width) {
    const NearestSize n = NearestOfSixSizes(width, {160, 320, 640, 800, 1024, 1280});
    return {n.Size, n.Factor};
}

// A square-pixel picture's overlay is that of its reference height, whose
// frame is one of the six (160 x 120 for 120 rows, and so on), or where it
// follows the width, of its width's.
int SizeForFrame(const FrameBuffer& fb, int (*sizeForWidth)(int)) {
    if (RenderShape != ViewShape::SquarePixels)
        return sizeForWidth(fb.Width);
    if (HudFollowsWidth(fb.Width, fb.Height)) {
        const WidthReference r = WidthReferenceFor(fb.Width);
        return r.Factor * sizeForWidth(r.Width);
    }
    const HudReference r = HudReferenceFor(fb.Height);
    const int width = r.Height == 1024 ? 1280 : r.Height * 4 / 3;
    return r.Factor * sizeForWidth(width);
}
} // namespace

int CrosshairArmOf(const FrameBuffer& fb) {
    return SizeForFrame(fb, CrosshairArm);
}

int MapScaleOf(const FrameBuffer& fb) {
    return SizeForFrame(fb, MapScale);
}

void DrawCrosshair(const EyePass& eye) {
    FrameBuffer& fb = eye.Target;
    int w = fb.Width, h = fb.Height, t = CrosshairArmOf(fb);
    DrawLine(w / 2, h / 2 - t, w / 2, h / 2 + t, Land.MapWhite, fb, eye.Drawing);
    DrawLine(w / 2 - t, h / 2, w / 2 + t, h / 2, Land.MapWhite, fb, eye.Drawing);
}

namespace {
struct MapFrame {
    int S, Left, Top, H;
    int Column(int mx) const { return Left + S * (32 - mx); }
    int Row(int mz) const { return (H - Top - 1) - S * mz; }
};

MapFrame MapFrameOf(const FrameBuffer& fb) {
    int s = MapScaleOf(fb);
    return MapFrame{s, fb.Width - 34 * s, fb.Height / 2 - 16 * s, fb.Height};
}

// The two edges of a watcher's field of view, five squares long; zSign is
// +1 for the player and -1 for enemies and meanies, who face the other way.
void FieldOfView(const EyePass& eye, int x, int z, int32_t heading, int zSign, uint8_t colour) {
    for (int32_t a : {heading - 1500, heading + 1500}) {
        MapLine(eye, x, z, x + RoundEven(SinAngle(a) * 5), z + zSign * RoundEven(CosAngle(a) * 5),
                colour);
    }
}

} // namespace

void MapLine(const EyePass& eye, int x0, int z0, int x1, int z1, uint8_t colour) {
    MapFrame m = MapFrameOf(eye.Target);
    DrawLine(m.Column(x0), m.Row(z0), m.Column(x1), m.Row(z1), colour, eye.Target, eye.Drawing);
}

void DrawMap(const EyePass& eye) {
    FrameBuffer& fb = eye.Target;
    MapFrame m = MapFrameOf(fb);
    auto c = static_cast<uint8_t>(RandomBelow(256));
    int px = PlayerSquareX(), pz = PlayerSquareZ();
    for (int i = 1; i <= m.S; ++i) {
        int col = m.Column(px) + i - 1;
        DrawLine(col, m.Row(pz), col, m.Row(pz) - 1, c, fb, eye.Drawing);
    }
    FieldOfView(eye, px, pz, RoundEven(Player.Heading), 1, c);
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            if (Land.LandGrid[x][z].HasEnemy) {
                FieldOfView(eye, x, z, WatcherHeading(Land.LandGrid[x][z].EnemyHeading), -1,
                            Land.MapRed);
            }
        }
    }
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            if (Land.LandGrid[x][z].HasMeanie) {
                FieldOfView(eye, x, z, WatcherHeading(Land.LandGrid[x][z].MeanieHeading), -1,
                            Land.MapGreen);
            }
        }
    }
    MapLine(eye, -1, -1, 33, -1, Land.MapWhite);
    MapLine(eye, 33, -1, 33, 33, Land.MapWhite);
    MapLine(eye, 33, 33, -1, 33, Land.MapWhite);
    MapLine(eye, -1, 33, -1, -1, Land.MapWhite);
}

void RunIconBar(bool draw, const EyePass& eye) {
    IconPass p{draw, -1, eye.Icons};
    ShiftToEdges(p, eye.Target);
    int32_t face = -1;
    // The hover id comes from the icons of the previous frame: the camera is
    // only set below.
    PickPolygon(Input.PointerX, Input.PointerY, p.Hover, face, IconScene);
    if (draw) {
        SetCamera(0, 0, 0, 0, 0, 0, eye.Icons);
        AddLight(0, 0, 0, 100000, eye.Icons);
    }
    SetActionAvailable(ActHyperSpace, true);
    DrawSpinningIcon(p, Models.IconHyperSpace, HyperSpacePlace, Counters.HudSpin1, 0, 0);
    SetActionAvailable(ActTurn, true);
    DrawSpinningIcon(p, Models.IconTurn, TurnPlace, Counters.HudSpin1, 0, 0);
    RunSquareIcons(p);
    RunEnergyDisplay(p);
    RunEyeIndicator(p);
    if (draw)
        RenderScene(eye.Icons, eye.Target, eye.Drawing);
}
