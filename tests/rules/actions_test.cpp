/*
 * Drives the player's actions through whole rule frames and checks what they leave behind in the
 * squares, the energy, the view, the selection and the request flags. A test builds a scene,
 * usually with Standard(), raises a request and runs RulesFrame(), which carries out at most one
 * action. The scene lives in shared globals such as Land, Player and Input, so table cases build
 * it anew. Moves of the view run their frames through the SequenceFrame hook; a test that replaces
 * it to watch must set it back to RulesFrame. TotalEnergy() and ObjectRuleFaults() check rules
 * that hold across actions.
 */
#include "rules_fixture.h"

#include <cmath>
#include <vector>

#include "engine/frame_buffer.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/one_paint.h"
#include "support/situations.h"
#include "support/test_pictures.h"
#include "world/actions.h"
#include "world/enemies.h"
#include "world/game_frame.h"
#include "world/generation.h"
#include "world/player_eye.h"
#include "world/steps.h"

namespace {

class ActionsTest : public RulesTest {
  protected:
    // The player on (15, 15), an enemy far off in a corner looking off the
    // landscape, and one frame run so that the watcher lists are up to date.
    void Standard() {
        // The tests count on an energy of 10 after this scene, and set it themselves only where
        // they need another amount.
        FlatLand();
        PlacePlayer(15, 15);
        PlaceEnemy(0, 0, 0);
        RulesFrame();
    }
};

// What stands on one square, in the order trees, blocks, robots: {1, 3, 0} is a tree on three
// blocks. Meanies and enemies are flags of the cell and are not part of it.
struct Stack {
    int32_t trees, blocks, robots;
    bool operator==(const Stack&) const = default;
};
// GoogleTest prints a Stack through this when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Stack& s) {
    return out << "{trees " << s.trees << ", blocks " << s.blocks << ", robots " << s.robots << "}";
}
Stack StackOf(int x, int z) {
    const LandCell& c = Land.LandGrid[x][z];
    return {c.Trees, c.Blocks, c.Robots};
}
// Overwrites all three counts, so a zero clears what stood there; a robot heading left in the cell
// stays. Writes go through ChangeCell(), while reads take Land directly.
void SetStack(int x, int z, Stack s) {
    ChangeCell(x, z).Trees = s.trees;
    ChangeCell(x, z).Blocks = s.blocks;
    ChangeCell(x, z).Robots = s.robots;
}

// Energy only changes hands: a robot built takes the player from 10 to 7 and puts 3 on the
// landscape, so the total is the same before and after.
TEST_F(ActionsTest, EveryActionMovesEnergyAndNeverMakesOrLosesIt) {
    struct Case {
        const char* what;
        Stack before;
        bool meanie, enemy;
        Action action;
        int32_t energyChange;
        Stack after;
        bool selectionStays;
    };
    // The gains are 1 for a tree or meanie, 2 for a block, 3 for a robot and 4 for an enemy, and
    // building costs what absorbing gives back. Absorbing bare ground gains nothing but still runs
    // as an action: it clears the selection and wakes the enemies.
    const Case cases[] = {
        {"absorb a tree", {1, 0, 0}, false, false, ActAbsorb, +1, {0, 0, 0}, false},
        {"absorb a meanie", {0, 0, 0}, true, false, ActAbsorb, +1, {0, 0, 0}, false},
        {"absorb a robot", {0, 0, 1}, false, false, ActAbsorb, +3, {0, 0, 0}, false},
        {"absorb an enemy", {0, 0, 0}, false, true, ActAbsorb, +4, {0, 0, 0}, false},
        {"absorb a block", {0, 1, 0}, false, false, ActAbsorb, +2, {0, 0, 0}, false},
        {"absorb bare ground", {0, 0, 0}, false, false, ActAbsorb, 0, {0, 0, 0}, false},
        {"block", {0, 0, 0}, false, false, ActBlock, -2, {0, 1, 0}, true},
        {"block on blocks", {0, 3, 0}, false, false, ActBlock, -2, {0, 4, 0}, true},
        {"tree", {0, 0, 0}, false, false, ActTree, -1, {1, 0, 0}, true},
        {"tree on blocks", {0, 2, 0}, false, false, ActTree, -1, {1, 2, 0}, true},
        {"robot", {0, 0, 0}, false, false, ActRobot, -3, {0, 0, 1}, true},
        {"robot on blocks", {0, 2, 0}, false, false, ActRobot, -3, {0, 2, 1}, true},
    };
    for (const Case& c : cases) {
        Standard();
        SetStack(15, 18, c.before);
        if (c.meanie)
            PlaceMeanie(15, 18, 0);
        if (c.enemy)
            PlaceEnemy(15, 18, 0);
        // The square was changed after Standard() ran its frame, so a second one brings the
        // watcher lists up to date before the total is taken.
        RulesFrame();
        const int64_t total = TotalEnergy();
        Request(c.action, 15, 18);
        RulesFrame();
        EXPECT_EQ(Player.Energy, 10 + c.energyChange) << c.what;
        EXPECT_EQ(StackOf(15, 18), c.after) << c.what;
        // Holds for all cases, since a meanie or enemy is placed only where the action absorbs it.
        EXPECT_FALSE(Land.LandGrid[15][18].HasMeanie) << c.what;
        EXPECT_FALSE(Land.LandGrid[15][18].HasEnemy) << c.what;
        EXPECT_EQ(Input.SelectedSquare.X >= 0, c.selectionStays) << c.what;
        EXPECT_FALSE(Input.ActionRequest[c.action]) << c.what;
        EXPECT_TRUE(Player.EnemiesAwake) << c.what;
        EXPECT_FALSE(Player.ActionBusy) << c.what;
        EXPECT_TRUE(Land.LandGrid[15][18].EffectActive) << c.what;
        EXPECT_EQ(TotalEnergy(), total) << c.what;
        EXPECT_EQ(ObjectRuleFaults(), "") << c.what;
    }
}

TEST_F(ActionsTest, AbsorbTakesTheTopOfTheStackFirst) {
    Standard();
    // A tree on three blocks comes down as 1, 2, 2, 2, and the fifth absorb finds bare ground and
    // gains 0.
    SetStack(15, 18, {1, 3, 0});
    const struct {
        int32_t gain;
        Stack after;
    } steps[] = {{1, {0, 3, 0}}, {2, {0, 2, 0}}, {2, {0, 1, 0}}, {2, {0, 0, 0}}, {0, {0, 0, 0}}};
    for (const auto& s : steps) {
        // Taken anew at each step, so the gain checked is that of one absorb and not the running
        // sum.
        const int32_t energy = Player.Energy;
        Request(ActAbsorb, 15, 18); // selected again each time
        RulesFrame();
        EXPECT_EQ(Player.Energy - energy, s.gain);
        EXPECT_EQ(StackOf(15, 18), s.after);
        EXPECT_TRUE(Input.SelectedSquare.None());
    }
}

TEST_F(ActionsTest, BlockKeepsTheSelectionSoBlocksPileUpAbsorbClearsIt) {
    Standard();
    Request(ActBlock, 15, 18);
    RulesFrame();
    EXPECT_EQ(Input.SelectedSquare.X, 15);
    Request(ActBlock); // the same square, still selected
    RulesFrame();
    EXPECT_EQ(StackOf(15, 18), (Stack{0, 2, 0}));
    // Two blocks at 2 each from 10.
    EXPECT_EQ(Player.Energy, 6);
    // No square is given: the absorb uses the selection that the blocks left in place, and then
    // clears it.
    Request(ActAbsorb);
    RulesFrame();
    EXPECT_TRUE(Input.SelectedSquare.None());
    EXPECT_EQ(StackOf(15, 18), (Stack{0, 1, 0}));
}

// A request made while its action was possible can find the square changed
// by the time its frame comes: it then does nothing, but is used up.
TEST_F(ActionsTest, AStaleRequestDoesNothingButIsUsedUp) {
    struct Case {
        const char* what;
        Stack before;
        bool enemy, meanie;
        int32_t energy;
        Action action;
        int x, z;
    };
    // The energy cases hold one unit less than the cost: 1 for a block, 0 for a tree, 2 for a
    // robot. A stack of 40 blocks takes no more.
    const Case cases[] = {
        {"a tree under a robot", {0, 0, 1}, false, false, 10, ActTree, 15, 18},
        {"a robot on a tree", {1, 0, 0}, false, false, 10, ActRobot, 15, 18},
        {"a block under a tree", {1, 0, 0}, false, false, 10, ActBlock, 15, 18},
        {"a block under an enemy", {0, 0, 0}, true, false, 10, ActBlock, 15, 18},
        {"a tree under a meanie", {0, 0, 0}, false, true, 10, ActTree, 15, 18},
        {"a block without the energy", {0, 0, 0}, false, false, 1, ActBlock, 15, 18},
        {"a tree without the energy", {0, 0, 0}, false, false, 0, ActTree, 15, 18},
        {"a robot without the energy", {0, 0, 0}, false, false, 2, ActRobot, 15, 18},
        {"a block on a full stack", {0, 40, 0}, false, false, 10, ActBlock, 15, 18},
        {"a block under the player", {0, 0, 0}, false, false, 10, ActBlock, 15, 15},
        {"a transfer to a square without a robot",
         {0, 2, 0},
         false,
         false,
         10,
         ActTeleport,
         15,
         18},
        {"a transfer into the player's own body", {0, 0, 0}, false, false, 10, ActTeleport, 15, 15},
        {"absorbing the player's own body", {0, 0, 0}, false, false, 10, ActAbsorb, 15, 15},
    };
    for (const Case& c : cases) {
        Standard();
        // On the player's own square the table's stack is not used, since writing it would replace
        // what PlacePlayer() set up there.
        if (c.x != 15 || c.z != 15)
            SetStack(c.x, c.z, c.before);
        if (c.enemy)
            PlaceEnemy(c.x, c.z, 0);
        if (c.meanie)
            PlaceMeanie(c.x, c.z, 0);
        SetEnergy(c.energy);
        RulesFrame();
        // Read back from the landscape and not taken from the table, so that it is right for the
        // player's own square too.
        const Stack before = StackOf(c.x, c.z);
        const int64_t total = TotalEnergy();
        Request(c.action, c.x, c.z);
        RulesFrame();
        EXPECT_EQ(StackOf(c.x, c.z), before) << c.what;
        EXPECT_EQ(Player.Energy, c.energy) << c.what;
        EXPECT_EQ(PlayerSquareX(), 15) << c.what;
        EXPECT_EQ(PlayerSquareZ(), 15) << c.what;
        EXPECT_FALSE(Input.ActionRequest[c.action]) << c.what;
        // A stale request on a selected square still wakes the enemies, unlike one without a
        // selection, which is dropped.
        EXPECT_TRUE(Player.EnemiesAwake) << c.what;
        EXPECT_EQ(TotalEnergy(), total) << c.what;
        EXPECT_EQ(ObjectRuleFaults(), "") << c.what;
    }
}

// The check at the action's turn lets the last units go: exactly the cost is
// enough, one less is the stale request above.
TEST_F(ActionsTest, ACreationWithExactlyItsCostGoesAhead) {
    struct Case {
        Action action;
        int32_t cost;
        Stack after;
    };
    for (const Case& c : {Case{ActTree, 1, {1, 0, 0}}, Case{ActBlock, 2, {0, 1, 0}},
                          Case{ActRobot, 3, {0, 0, 1}}}) {
        SCOPED_TRACE(c.cost);
        Standard();
        SetEnergy(c.cost);
        RulesFrame();
        Request(c.action, 15, 18);
        RulesFrame();
        EXPECT_EQ(StackOf(15, 18), c.after);
        // Nothing is held back: 1, 2 or 3 units pay for the tree, block or robot and leave zero.
        EXPECT_EQ(Player.Energy, 0);
    }
}

TEST_F(ActionsTest, SquareRequestsWithoutASelectionAreDropped) {
    Standard();
    for (Action a : {ActAbsorb, ActBlock, ActTree, ActRobot, ActTeleport})
        SetActionRequest(a, true);
    // A single frame clears all five requests, because a dropped request does not use up the
    // frame's one action.
    RulesFrame();
    for (Action a : {ActAbsorb, ActBlock, ActTree, ActRobot, ActTeleport})
        EXPECT_FALSE(Input.ActionRequest[a]) << a;
    // With nothing selected no action takes place, so the enemies sleep on and the player is not
    // left busy.
    EXPECT_FALSE(Player.EnemiesAwake);
    EXPECT_FALSE(Player.ActionBusy);
    EXPECT_EQ(Player.Energy, 10);
    // A selection off the landscape acts on nothing.
    for (SquareRef s : {SquareRef{31, 5}, SquareRef{5, 31}, SquareRef{3, -1}}) {
        // One coordinate off the landscape is enough: 31 is already too far on either axis, and
        // the last square has a good x, so a check of x alone would let it through.
        for (Action a : {ActAbsorb, ActBlock, ActTree, ActRobot, ActTeleport}) {
            SelectSquare(s);
            SetActionRequest(a, true);
            RulesFrame();
            EXPECT_FALSE(Input.ActionRequest[a]) << a;
            EXPECT_EQ(Player.Energy, 10) << a;
        }
    }
}

// The order is turn, look for an enemy, hyperspace, then the actions on a square. Requests not yet
// reached stay raised for later frames, so the fourth frame still finds the square requests, now
// without a selection.
TEST_F(ActionsTest, OneActionPerFrameInPriorityOrder) {
    Standard();
    SelectSquare(SquareRef{15, 18});
    RequestEveryAction();
    RulesFrame();
    EXPECT_FALSE(Input.ActionRequest[ActTurn]);
    EXPECT_TRUE(Input.ActionRequest[ActLookEnemy] && Input.ActionRequest[ActHyperSpace] &&
                Input.ActionRequest[ActBlock]);
    EXPECT_FALSE(Player.EnemiesAwake) << "a U-turn lets the enemies sleep on";
    RulesFrame();
    EXPECT_FALSE(Input.ActionRequest[ActLookEnemy]);
    EXPECT_TRUE(Player.EnemiesAwake)
        << "looking for an enemy wakes them, even when none sees the player";
    EXPECT_TRUE(Input.ActionRequest[ActHyperSpace]);
    const int32_t energy = Player.Energy;
    RulesFrame();
    EXPECT_FALSE(Input.ActionRequest[ActHyperSpace]);
    EXPECT_EQ(Player.Energy, energy - 3);
    EXPECT_TRUE(Input.SelectedSquare.None()) << "a hyperspace drops the selection";
    RulesFrame(); // the square requests find nothing selected
    for (bool r : Input.ActionRequest)
        EXPECT_FALSE(r);
    // Still only the hyperspace's 3 units gone: none of the square requests was carried out.
    EXPECT_EQ(Player.Energy, energy - 3);
}

TEST_F(ActionsTest, AUTurnIsHalfATurnAndWakesNobody) {
    struct Case {
        float from, to;
    };
    // A full circle is 32768. From 20000 the turn reaches 36384, which is brought back to 3616;
    // from 16384 it ends on exactly 32768, which stands and is not turned into 0.
    for (const Case c : {Case{0, 16384}, Case{20000, 3616}, Case{16384, 32768}}) {
        Standard();
        SetHeading(c.from);
        std::vector<float> seen;
        // The hook's lambda captures nothing, so it reaches this case's vector through a static
        // pointer, set again for each case.
        static std::vector<float>* record;
        record = &seen;
        SequenceFrame = [] {
            record->push_back(Player.Heading);
            RulesFrame();
        };
        Request(ActTurn);
        RulesFrame();
        EXPECT_EQ(Player.Heading, c.to) << c.from;
        EXPECT_FALSE(Player.EnemiesAwake);
        ASSERT_GT(seen.size(), 2u);
        // The first frame must come before a tenth of the turn, 1638 units, has passed; a jump at
        // the start would fail here.
        EXPECT_LT(seen.front() - c.from, 16384 * 0.1f) << "starts where the view was";
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_GE(seen[i], seen[i - 1]);
        // During the turn the heading runs on past 32768, up to 36384 from 20000. Only the end
        // value is reduced, so the recorded headings can be compared without a wrap.
        EXPECT_LE(seen.back(), c.from + 16384);
        // Put back before the vector goes out of scope, as the hook would otherwise write through
        // a dangling pointer.
        SequenceFrame = RulesFrame;
    }
}

TEST_F(ActionsTest, LookEnemyTurnsTheViewToTheEnemyThatSeesThePlayer) {
    FlatLand();
    PlacePlayer(15, 15);
    // Squares are 256 wide, so 20 * 256 + 128 is the middle of column 20. The enemy is turned to
    // face the player's eye, as it has to see the player for this test.
    PlaceEnemy(20, 12, HeadingToward(20 * 256 + 128, 12 * 256 + 128, Player.EyeX, Player.EyeZ));
    SetEnemiesAwake(true);
    SetHeading(100);
    RulesFrame();
    // The scene must work before the action is tried: index 0 is the one enemy placed.
    ASSERT_EQ(Watchers.SeenByIndex, 0);
    float h, p;
    LookAtSquare(20, 12, h, p);
    // Set away from the answer once more, so the check of the heading passes only if the action
    // itself turns the view.
    SetHeading(100);
    Request(ActLookEnemy);
    RulesFrame();
    EXPECT_EQ(Player.Heading, h);
    EXPECT_EQ(Player.Pitch, p);
}

TEST_F(ActionsTest, ANewRobotFacesThePlayer) {
    struct Case {
        int x, z;
        int32_t heading; // the view heading from the robot back to the player
    };
    // Headings run from 0 toward larger z through 8192 toward larger x, 16384 toward smaller z and
    // 24576 toward smaller x. From (18, 18) the player lies halfway between the last two, at
    // 20480.
    const Case cases[] = {
        {15, 20, 16384}, {15, 10, 0}, {20, 15, 24576}, {10, 15, 8192}, {18, 18, 20480}};
    for (const Case& c : cases) {
        Standard();
        ChangeCell(c.x, c.z).RobotHeading = 1234; // left from a robot absorbed earlier
        Request(ActRobot, c.x, c.z);
        RulesFrame();
        ASSERT_EQ(Land.LandGrid[c.x][c.z].Robots, 1);
        EXPECT_EQ(Land.LandGrid[c.x][c.z].RobotHeading, c.heading) << c.x << "," << c.z;
    }
}

TEST_F(ActionsTest, ATransferStandsTheEyeOnTheBlocksAndLooksBack) {
    Standard();
    SetStack(15, 20, {0, 2, 1});
    // A heading unlike the one expected at the end: the view must come from looking back at the
    // square left, not from the robot taken over.
    ChangeCell(15, 20).RobotHeading = 5;
    SetHeading(70000); // never reduced by the turning keys
    SetPitch(300);
    static std::vector<float>* record;
    std::vector<float> headings;
    record = &headings;
    SequenceFrame = [] {
        EXPECT_TRUE(Player.InTransit);
        record->push_back(Player.Heading);
        RulesFrame();
    };
    const int64_t total = TotalEnergy();
    Request(ActTeleport, 15, 20);
    RulesFrame();
    SequenceFrame = RulesFrame;
    EXPECT_EQ(PlayerSquareX(), 15);
    EXPECT_EQ(PlayerSquareZ(), 20);
    // Two blocks of 256 each, with the eye 250 above what the robot stands on.
    EXPECT_EQ(Player.EyeY, 512 + 250);
    EXPECT_EQ(Player.Heading, 16384) << "looking back at the square left";
    EXPECT_LT(Player.Pitch, 0);
    EXPECT_EQ(Player.Energy, 10);
    // The robot left behind balances the one taken over, so a transfer costs nothing and the total
    // holds.
    EXPECT_EQ(StackOf(15, 15), (Stack{0, 0, 1})) << "the old body stays";
    EXPECT_TRUE(Input.SelectedSquare.None());
    EXPECT_FALSE(Player.InTransit);
    EXPECT_EQ(TotalEnergy(), total);
    EXPECT_EQ(ObjectRuleFaults(), "");
    ASSERT_GT(headings.size(), 2u);
    EXPECT_EQ(headings.front(), 70000) << "the heading is interpolated from where it was";
    // The view turns down from 70000 to 16384 without a wrap, though 70000 is the same direction
    // as 4464; so the headings must fall steadily and stay at or above the end value.
    for (size_t i = 1; i < headings.size(); ++i)
        EXPECT_LE(headings[i], headings[i - 1]);
    EXPECT_GE(headings.back(), 16384);
}

// Gives the shown picture a palette in which one byte tells the normal colours from the amber
// tint.
class HyperSpaceTest : public ActionsTest {
  protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // Every colour red 0x22 and green 0x11: shown in the display palette
        // the red is 0x22, in the amber one (its grey, R = G) 0x11.
        PlanarPalette colours{};
        for (size_t i = 0; i < 256; ++i)
            colours[i] = 0x22, colours[256 + i] = 0x11;
        LoadTexturePalette(colours);
        DerivePaletteBank();
        // Fatal, because the tests that look for the tint take 0x11 to mean amber; if this fails,
        // the test body does not run.
        ASSERT_EQ(AmberPalette[0], 0x11);
        SetRenderResolution(32, 24, DisplayPalette);
    }
};

// Reads the red of the first colour only. SetUp() gave all colours the same red, so one entry
// speaks for the whole palette.
uint8_t ShownRed() {
    return FrameBuffers[0].ColourTable()[2];
}

// A hyperspace costs 3 and, unlike a creation, goes ahead without the energy: 2 - 3 leaves -1, and
// the game is over with cause 1.
TEST_F(HyperSpaceTest, WithEnergyTwoThePlayerLandsOnMinusOneWithCauseOne) {
    Standard();
    SetEnergy(2);
    static int amberFrames;
    // A static keeps its value when the test is repeated in one process, so it is cleared here and
    // not by its declaration.
    amberFrames = 0;
    SequenceFrame = [] {
        if (Player.InTransit && ShownRed() == 0x11)
            ++amberFrames;
        RulesFrame();
    };
    const int64_t total = TotalEnergy();
    Request(ActHyperSpace);
    RulesFrame();
    SequenceFrame = RulesFrame;
    EXPECT_EQ(Player.Energy, -1);
    EXPECT_EQ(Player.GameOverCause, 1);
    EXPECT_GT(amberFrames, 10);
    EXPECT_EQ(ShownRed(), 0x22) << "the display palette is back";
    EXPECT_FALSE(Player.InTransit);
    EXPECT_EQ(Land.LandGrid[15][15].Robots, 1);
    EXPECT_FALSE(PlayerSquareX() == 15 && PlayerSquareZ() == 15);
    // The total still balances with the player at -1: the body left behind is worth the 3 units
    // paid.
    EXPECT_EQ(TotalEnergy(), total);
    EXPECT_EQ(ObjectRuleFaults(), "");
}

// The world never paints: a sequence pauses at each of its frames, and
// whoever holds it paints one and lets it go on. The action is under way
// (busy, its request kept) until the last step.
TEST_F(HyperSpaceTest, ASequencePausesAtEachOfItsFrames) {
    Standard();
    // From 0 the half turn ends at 16384 without passing the full circle, so plain comparisons of
    // the heading work.
    SetHeading(0);
    Request(ActTurn);
    // Called directly, so the test itself holds the sequence and can look at the state at each
    // pause.
    Steps turn = ProcessAction();
    ASSERT_FALSE(turn.Done());
    int frames = 0;
    float last = Player.Heading;
    while (!turn.Done()) {
        EXPECT_TRUE(Player.ActionBusy);
        EXPECT_TRUE(Input.ActionRequest[ActTurn]);
        EXPECT_LE(Player.Heading, 16384);
        EXPECT_GE(Player.Heading, last);
        last = Player.Heading;
        // Stands for the frame that the holder runs at a pause; Resume() then takes the turn on to
        // its next pause or its end.
        RulesFrame();
        turn.Resume();
        ++frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_EQ(Player.Heading, 16384);
    EXPECT_FALSE(Player.ActionBusy);
    EXPECT_FALSE(Input.ActionRequest[ActTurn]);
}

// The tint goes to the picture that is shown, whatever frames ran before
// (the action keys run one without drawing to bring the icons up to date).
TEST_F(HyperSpaceTest, TransfersAndHyperspacesTintTheShownPictureAmber) {
    for (Action a : {ActHyperSpace, ActTeleport}) {
        Standard();
        // The transfer needs a robot to move into; the hyperspace picks its own square.
        SetStack(15, 20, {0, 0, 1});
        static int amberFrames, otherFrames;
        amberFrames = otherFrames = 0;
        SequenceFrame = [] {
            // The increment goes to whichever counter the condition picks, so each frame of the
            // sequence is counted once, as amber or as other.
            ++(Player.InTransit && ShownRed() == 0x11 ? amberFrames : otherFrames);
            RulesFrame();
        };
        RunToEnd(GameFrame(OnePaint(), false));
        Request(a, 15, 20);
        RulesFrame();
        SequenceFrame = RulesFrame;
        EXPECT_GT(amberFrames, 10) << a;
        // The tint has to cover the sequence from its first frame to its last, not just most of
        // it.
        EXPECT_EQ(otherFrames, 0) << a;
        EXPECT_EQ(ShownRed(), 0x22) << a;
    }
}

TEST_F(HyperSpaceTest, NeverIntoBlocksAndNeverHigherThanTheEyeWas) {
    // Hills and stacks of blocks everywhere; the player hops about for a while.
    BuildLand([](int x, int z) { return 256 * ((x / 4 + z / 5) % 4); });
    // Flat squares get 0 to 3 blocks in a fixed pattern, so the hops meet stacks of all these
    // heights on ground from 0 to 768.
    for (int x = 0; x < GridSize; ++x)
        for (int z = 0; z < GridSize; ++z)
            if (Land.LandGrid[x][z].Flat)
                ChangeCell(x, z).Blocks = (x * 7 + z * 3) % 4;
    int px = 0, pz = 0;
    // The limit lies far above the highest possible top, 768 of ground plus 768 of blocks, so
    // height rules out no square for the start.
    ASSERT_TRUE(FindLandingSquare(100000, px, pz));
    PlacePlayer(px, pz);
    // Enough for all 25 hops, which cost 75.
    SetEnergy(1000);
    PlaceEnemy(0, 0, 0);
    ChangeCell(0, 0).Blocks = 0;
    RulesFrame();
    const int64_t total = TotalEnergy();
    for (int i = 0; i < 25; ++i) {
        const float eye = Player.EyeY;
        Request(ActHyperSpace);
        RulesFrame();
        const int x = PlayerSquareX(), z = PlayerSquareZ();
        // The height the player stands on: ground at 256 with two blocks gives 768, and the eye is
        // then at 1018.
        const int32_t base = TerrainHeight(x, z) + 256 * Land.LandGrid[x][z].Blocks;
        EXPECT_EQ(Player.EyeY, base + 250) << "hop " << i;
        // Tops lie 256 apart and the eye is 250 above its own, so the next higher top is always 6
        // above the eye and the hops can only stay level or go down.
        EXPECT_LE(base, std::nearbyint(eye)) << "hop " << i;
        EXPECT_EQ(ObjectRuleFaults(), "") << "hop " << i;
        EXPECT_EQ(TotalEnergy(), total) << "hop " << i;
    }
}

TEST_F(HyperSpaceTest, NothingFreeBelowTheEyeLandsOnTheLowestFreeSquare) {
    Standard();
    for (int x = 0; x < GridSize; ++x)
        for (int z = 0; z < GridSize; ++z)
            if (TreeCanGrow(x, z))
                ChangeCell(x, z).Trees = 1;
    // Overwriting the stack also removes the tree, which makes these two squares the free ones.
    // Their tops, at 768 and 512, are both above the eye at 250, so the lower one, (25, 25), has
    // to be chosen.
    SetStack(3, 3, {0, 3, 0});
    SetStack(25, 25, {0, 2, 0});
    const int64_t total = TotalEnergy();
    Request(ActHyperSpace);
    RulesFrame();
    EXPECT_EQ(PlayerSquareX(), 25);
    EXPECT_EQ(PlayerSquareZ(), 25);
    EXPECT_EQ(Player.EyeY, 512 + 250);
    // The usual price of 3, although the landing is higher than the eye was.
    EXPECT_EQ(Player.Energy, 7);
    EXPECT_EQ(TotalEnergy(), total);
    EXPECT_EQ(ObjectRuleFaults(), "");
}

TEST_F(HyperSpaceTest, NoFreeSquareLeftAnywhereMeansNoHyperspace) {
    Standard();
    for (int x = 0; x < GridSize; ++x)
        for (int z = 0; z < GridSize; ++z)
            if (TreeCanGrow(x, z))
                ChangeCell(x, z).Trees = 1;
    const float eyeY = Player.EyeY;
    Request(ActHyperSpace);
    RulesFrame();
    // Without a landing square nothing is charged and the view stays put, yet the request is used
    // up and the enemies wake, as with other actions that come to nothing.
    EXPECT_EQ(Player.Energy, 10);
    EXPECT_EQ(PlayerSquareX(), 15);
    EXPECT_EQ(Player.EyeY, eyeY);
    EXPECT_FALSE(Player.InTransit);
    EXPECT_FALSE(Player.ActionBusy);
    EXPECT_FALSE(Input.ActionRequest[ActHyperSpace]);
    EXPECT_TRUE(Player.EnemiesAwake);
    EXPECT_EQ(ObjectRuleFaults(), "");
}

TEST_F(HyperSpaceTest, WinningFromThePedestalOffersTheNextLandscapeUncharged) {
    struct Case {
        const char* what;
        bool enemyLeft;
        bool onPedestal;
        bool wins;
    };
    const Case cases[] = {
        {"every enemy absorbed, on the pedestal", false, true, true},
        {"an enemy left", true, true, false},
        {"off the pedestal", false, false, false},
    };
    for (const Case& c : cases) {
        // A win changes the screen state and leaves the player busy, so each case enters play
        // afresh.
        EnterPlaying();
        FlatLand();
        PlacePlayer(15, 15);
        SetCurrentLevel(5);
        SetEnergy(12);
        SetPedestal(c.onPedestal ? 15 : 16, 15);
        if (c.enemyLeft)
            PlaceEnemy(0, 0, 0);
        // A marker that the win must replace; in the other cases it has to be still there
        // afterwards.
        SetSelectedLevel(-1);
        RulesFrame();
        Request(ActHyperSpace);
        RulesFrame();
        EXPECT_EQ(IsState(ScreenState::LevelCleared), c.wins) << c.what;
        if (c.wins) {
            // The next landscape is the current one plus the energy left: 5 + 12 = 17.
            EXPECT_EQ(Settings.SelectedLevel, 17) << c.what;
            EXPECT_EQ(Settings.SavedCode, LevelCode(17)) << c.what;
            EXPECT_EQ(Player.Energy, 12) << c.what;
            EXPECT_TRUE(Player.ActionBusy) << "held until the next landscape is generated";
        } else {
            EXPECT_EQ(Settings.SelectedLevel, -1) << c.what;
            // Without the win it is an ordinary hyperspace, paid with 3 of the 12 units.
            EXPECT_EQ(Player.Energy, 9) << c.what;
            EXPECT_FALSE(Player.ActionBusy) << c.what;
        }
    }
    // The screen state outlives the test, so it is left in play.
    EnterPlaying();
}

} // namespace
