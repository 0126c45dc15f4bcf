// Digits, words, the pause sign and the three documentation pages.
#include <algorithm>
#include <stdexcept>

#include "font.h"
#include "models.h"
#include "palette.h"

namespace {
Mesh Word(const std::string& text, double pixel, double depth, uint16_t front, uint16_t side,
          V3 offset = {}) {
    Mesh m;
    m.At.Offset = offset;
    AddSolidText(m, text, pixel, depth, front, side);
    return m;
}

// The pause sign: the two bars of a paused player over the word.
Mesh PauseSign() {
    Mesh m = Word("PAUSE", 30, 60, Shade(Grey, 16), Shade(Grey, 10), {0, -110, 0});
    AddBox(m, {-110, 20, -30}, {-40, 270, 30}, Full(Yellow), Shade(Gold, 14), Shade(Gold, 9));
    AddBox(m, {40, 20, -30}, {110, 270, 30}, Full(Yellow), Shade(Gold, 14), Shade(Gold, 9));
    return m;
}

// Page text: 33 columns of 3-unit font pixels; a line starting with '#' is
// a heading at twice the size. The pages stand left of centre, leaving the
// right of the screen to the illustration that flies in beside them.
constexpr double PagePixel = 3, PageLeft = -300, PageTop = 404;
constexpr int PageColumns = 33, HeadingColumns = 16;

const std::vector<std::vector<std::string>> Pages = {
    {
        "#VANTOR",
        "You are the mind of a robot on a",
        "landscape of hills. You never",
        "walk: you look round, pick a flat",
        "square with the mouse, and act.",
        "",
        "Energy is everything. It is never",
        "made or lost, only moved. You",
        "start each landscape with 10.",
        "",
        "#ENERGY",
        "  Tree ............ 1",
        "  Block ........... 2",
        "  Robot ........... 3",
        "  Enemy ........... 4",
        "  Meanie .......... 1",
        "",
        "Absorb things to take their",
        "energy; create them by paying it.",
        "You can only act on a square",
        "whose ground you can see. Stack",
        "blocks, put a robot on top and",
        "transfer into it to climb.",
    },
    {
        "#THE WATCHERS",
        "Enemies stand on the high ground",
        "and turn slowly. The Ostrel, with",
        "a sphere above it, holds the",
        "highest square: the pedestal.",
        "",
        "An enemy that fully sees you",
        "drains one unit from you at each",
        "drain tick; the unit grows again",
        "as a tree somewhere else. Stars",
        "mark what it sees. The eye in the",
        "corner warns you; L turns you to",
        "face the watcher.",
        "",
        "One that sees only the top of",
        "your robot makes a meanie grow",
        "from a tree. A meanie that sees",
        "you throws you into hyperspace.",
        "",
        "Get above them, absorb them:",
        "4 units each.",
    },
    {
        "#ACTIONS",
        "Click a flat square, then press:",
        "  Q  absorb      B  block",
        "  T  tree        R  robot",
        "  A  transfer into a robot",
        "  H  hyperspace (costs 3)",
        "  L  look at the watcher",
        "  U  U-turn",
        "Arrows turn and tilt the view,",
        "Ctrl faster; or drag with the",
        "right button. Icons at the top",
        "work like the keys.",
        "",
        "#TO WIN",
        "Absorb every enemy, then stand on",
        "the pedestal and hyperspace. The",
        "energy you keep takes you that",
        "many landscapes further. Each",
        "landscape has a code: note it.",
        "",
        "Esc: menu  Backspace: overview",
    },
};

Mesh Page(const std::vector<std::string>& lines) {
    Mesh m;
    double y = PageTop;
    for (const std::string& line : lines) {
        bool heading = !line.empty() && line[0] == '#';
        std::string text = heading ? line.substr(1) : line;
        double pixel = heading ? 2 * PagePixel : PagePixel;
        if (static_cast<int>(text.size()) > (heading ? HeadingColumns : PageColumns))
            throw std::runtime_error("page line too long: " + text);
        AddFlatText(m, text, PageLeft, y, 0, pixel, heading ? Full(Yellow) : Shade(Grey, 16));
        y -= heading ? 2 * PagePixel * CellHeight + 6 : PagePixel * CellHeight + 4;
    }
    if (y < -PageTop)
        throw std::runtime_error("page too long");
    // A rule down the left edge ties the page together as it flies.
    m.BeginPart();
    double x0 = PageLeft - 16, x1 = PageLeft - 10, top = PageTop, bottom = -PageTop;
    int a = m.Vertex({x0, top, 0}), b = m.Vertex({x1, top, 0}), c = m.Vertex({x1, bottom, 0}),
        d = m.Vertex({x0, bottom, 0});
    m.Triangle(a, b, c, Shade(Gold, 12), 3, 0, 1);
    m.Triangle(c, d, a, Shade(Gold, 12), 3, 0, 1);
    return m;
}
} // namespace

std::vector<NamedModel> ScreenModels() {
    std::vector<NamedModel> models;
    models.push_back({"Pause.3do", PauseSign()});
    // Digits: buttons 620 apart at depth 3000, the typed number at 2000.
    for (char d = '0'; d <= '9'; ++d)
        models.push_back({std::string(1, d) + ".3do",
                          Word(std::string(1, d), 90, 80, Full(Gold), Shade(Gold, 9))});
    models.push_back({"Code.3do", Word("Code", 75, 90, Full(Orange), Shade(Orange, 9))});
    models.push_back({"Level.3do", Word("Level", 75, 90, Full(Cyan), Shade(Cyan, 9))});
    models.push_back({"Cleared.3do", Word("Cleared", 66, 90, Full(Yellow), Shade(Gold, 10))});
    // DEL and OK share the row of digit buttons, so they must stay within
    // the 620 units between button centres.
    models.push_back({"DEL.3do", Word("DEL", 34, 70, Shade(Red, 15), Shade(Red, 9))});
    models.push_back({"OK.3do", Word("OK", 50, 70, Shade(Leaf, 16), Shade(Leaf, 10))});
    for (size_t i = 0; i < Pages.size(); ++i)
        models.push_back({"Doc" + std::to_string(i + 1) + ".3do", Page(Pages[i])});
    return models;
}
