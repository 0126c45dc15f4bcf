// The player's manual and the About text.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "forge.h"
#include "forge_io.h"
#include "shell/settings_table.h"

namespace {
// One self-contained page: its style is inline, it links nothing outside
// itself, so it opens the same from the data folder on any machine.
const char* const Manual = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Vantor - player's manual</title>
<style>
body { background: #10131c; color: #e8e8e0; font-family: sans-serif; max-width: 46em;
       margin: 2em auto; padding: 0 1em; line-height: 1.5; }
h1 { color: #ffe96e; letter-spacing: 0.2em; }
h2 { color: #ffe96e; border-bottom: 1px solid #556; margin-top: 2em; }
table { border-collapse: collapse; margin: 0.5em 0; }
td, th { border: 1px solid #445; padding: 0.2em 0.8em; text-align: left; }
th { background: #1e2433; }
kbd { background: #2a3142; border: 1px solid #667; border-radius: 3px; padding: 0 0.3em; }
.note { color: #aab; }
a { color: #78b4ff; }
</style>
</head>
<body>
<h1>VANTOR</h1>
<p>Vantor for Linux, version 1.09. A first-person strategy game on a landscape of hills, watched
from the high ground.</p>
<p>Contents: <a href="#idea">The idea</a> &middot; <a href="#energy">Energy</a> &middot;
<a href="#actions">Actions and keys</a> &middot; <a href="#gamepad">Playing with a controller</a>
&middot; <a href="#icons">The icon bar</a> &middot;
<a href="#enemies">Enemies and meanies</a> &middot; <a href="#win">Winning and losing</a> &middot;
<a href="#codes">Landscapes and codes</a> &middot; <a href="#menus">Menus and settings</a> &middot;
<a href="#stereo">Stereoscopic glasses</a> &middot; <a href="#linux">On Linux</a></p>

<h2 id="idea">The idea</h2>
<p>You are the mind of a robot standing on a landscape of 31 by 31 squares. You never walk. You
turn your view, pick a flat square with the mouse and act on it: absorb what stands there, create
something there, move your mind into another robot, or jump away through hyperspace.</p>
<p>You can act only on a square whose ground you can see. To reach higher ground, stack blocks, put
a robot on top of the stack, transfer into it and absorb the robot you left behind.</p>

<h2 id="energy">Energy</h2>
<p>Energy is never made or lost, only moved. You start every landscape with 10 units.</p>
<table>
<tr><th>Object</th><th>Energy gained by absorbing it, or paid to create it</th></tr>
<tr><td>Tree</td><td>1</td></tr>
<tr><td>Block</td><td>2 (blocks stack up to 40 high; a tree or a robot can stand on top)</td></tr>
<tr><td>Robot</td><td>3</td></tr>
<tr><td>Enemy</td><td>4 (absorbed, never created)</td></tr>
<tr><td>Meanie</td><td>1</td></tr>
</table>
<p>Your energy is shown at the bottom right as rows of small triangles, one per unit, ten to a
row; a plus sign beside them means more than forty.</p>

<h2 id="actions">Actions and keys</h2>
<p>Click the ground of a flat square to select it (it blinks); click it again to let it go. Then
press the key of an action. With no square selected, an action key selects the square under the
pointer first. Keys can be changed with <em>Settings &rsaquo; Redefine Keys</em>.</p>
<table>
<tr><th>Key</th><th>Action</th></tr>
<tr><td><kbd>Q</kbd></td><td>Absorb the object on the selected square (not your own square).</td></tr>
<tr><td><kbd>B</kbd></td><td>Create a block (costs 2).</td></tr>
<tr><td><kbd>T</kbd></td><td>Create a tree (costs 1).</td></tr>
<tr><td><kbd>R</kbd></td><td>Create a robot (costs 3). It stands empty until you transfer into it.</td></tr>
<tr><td><kbd>A</kbd></td><td>Transfer into the robot on the selected square.</td></tr>
<tr><td><kbd>H</kbd></td><td>Hyperspace to a random square no higher than your eye (costs 3).</td></tr>
<tr><td><kbd>L</kbd></td><td>Turn to look at the enemy that sees you.</td></tr>
<tr><td><kbd>U</kbd></td><td>U-turn: a quick half turn.</td></tr>
<tr><td>Arrow keys</td><td>Turn left and right, tilt up and down; hold <kbd>Ctrl</kbd> (or <kbd>Pause</kbd>) to go faster.</td></tr>
<tr><td>Right mouse button</td><td>Hold and move the mouse to look round.</td></tr>
<tr><td><kbd>Backspace</kbd></td><td>While playing: back to the overview of the landscape; any key returns to the same game.</td></tr>
<tr><td><kbd>Esc</kbd></td><td>While playing: to the code screen. On the title screen: quit.</td></tr>
</table>

<h2 id="gamepad">Playing with a controller</h2>
<p>A game controller works as soon as it is plugged in, before or during a game; with several, the
one last used plays. Buttons go by their place on an Xbox-style pad (on other pads, the button in
the same place: A is the bottom one, B the right, X the left, Y the top). The pointer shows as a
small ring while the controller moves it.</p>
<table>
<tr><th>Controller</th><th>Does</th></tr>
<tr><td>Left stick</td><td>Moves the pointer; the further you push, the faster.</td></tr>
<tr><td>Right stick</td><td>Turns and looks, as a right-button drag does; hold <kbd>LB</kbd> to turn faster.</td></tr>
<tr><td><kbd>A</kbd></td><td>A click: select the square under the pointer, press an icon, go on from a screen.</td></tr>
<tr><td><kbd>X</kbd> / <kbd>Y</kbd> / <kbd>B</kbd></td><td>Absorb / transfer / look at the enemy that sees you.</td></tr>
<tr><td>D-pad up / left / right</td><td>Create a block / a tree / a robot.</td></tr>
<tr><td>D-pad down</td><td>U-turn.</td></tr>
<tr><td><kbd>RB</kbd></td><td>Hyperspace.</td></tr>
<tr><td><kbd>Start</kbd></td><td>Pause and resume; on the other screens it goes on, as <kbd>Enter</kbd> does.</td></tr>
<tr><td><kbd>Back</kbd></td><td>As <kbd>Esc</kbd> on every screen (on the title screen: quit).</td></tr>
<tr><td>Guide (the middle button), or <kbd>LB</kbd> with <kbd>Back</kbd></td><td>Opens the menus, in a window and in full screen; pressed again, closes them all.</td></tr>
<tr><td>In the menus</td><td>The d-pad or the left stick moves, <kbd>A</kbd> chooses, <kbd>B</kbd> or <kbd>Back</kbd> closes one level.</td></tr>
<tr><td>In a dialog</td><td>The d-pad moves from field to field (up and down change a letter or a number), <kbd>A</kbd> presses, <kbd>B</kbd> is Cancel, <kbd>Start</kbd> is OK.</td></tr>
</table>
<p>So every setting, the key and controller dialogs and <em>Exit</em> can be reached from the
controller alone. Where the game hits you the controller rumbles: a short one when you absorb or
create, a low hum while an enemy drains you, a rise through the hyperspace and a long one when
the game is lost (<em>Settings &rsaquo; Gamepad</em> turns it off). A trigger counts as pressed
past half of its way from where it rests, wherever that is.</p>
<p>On the code screen, the d-pad's left and right walk along the buttons, <kbd>A</kbd> types the
one the pointer is on, up is OK and down is DEL, so a landscape and its code can be entered
without a keyboard.</p>
<p><em>Settings &rsaquo; Gamepad</em> shows the controllers found and lets you choose the button of
each action (press an action's field, then the button), the stick's dead zone, the pointer's
speed and the rumble. <kbd>A</kbd>, <kbd>Back</kbd>, <kbd>Start</kbd>, <kbd>LB</kbd> and the Guide button keep
their parts. A controller the game does not know can be described in a
<code>gamecontrollerdb.txt</code> (SDL's mapping format) put beside <code>Vantor.Ini</code>; only
the lines of the controllers plugged in are used, so a large file does not slow the start.</p>

<h2 id="icons">The icon bar</h2>
<p>Along the top of the view, spinning icons show what you can do now; click one to do it. Its
frame lights up under the pointer. From left to right:</p>
<table>
<tr><th>Icon</th><th>Action</th></tr>
<tr><td>Arrow</td><td>Transfer into a robot</td></tr>
<tr><td>Block</td><td>Create a block</td></tr>
<tr><td>Fork</td><td>Absorb</td></tr>
<tr><td>Robot</td><td>Create a robot</td></tr>
<tr><td>Bent arrow</td><td>U-turn</td></tr>
<tr><td>Lightning</td><td>Hyperspace</td></tr>
<tr><td>Tree</td><td>Create a tree</td></tr>
</table>
<p>At the bottom left an eye appears while an enemy sees you: wide open when it sees you fully,
half closed when it sees only the top of your robot. Click it (or press <kbd>L</kbd>) to face the
watcher. <em>Settings &rsaquo; Hide icon bar</em> hides the icons; the keys still work and the
energy stays shown. <em>Show Map</em> adds a map at the right: your flickering mark and view, the
enemies' view in red and the meanies' in green.</p>

<h2 id="enemies">Enemies and meanies</h2>
<p>The enemies stand on the highest free ground. The first and highest, the Ostrel, stands on a
raised pedestal with a sphere spinning above it. They sleep until your first action (other than a
U-turn), then turn slowly.</p>
<ul>
<li>An enemy that fully sees a square holding more than a tree drains one unit of energy from it at
every drain tick (every 10 seconds on Easy, 5 on Normal, 2.5 on Pro). Stars mark the squares it
sees. The unit it takes grows again as a tree somewhere on the landscape.</li>
<li>If it fully sees the square you stand on, you lose energy and your light flickers.</li>
<li>If it sees only the top of your robot, it turns a tree near you into a meanie. A meanie that
sees you throws you into hyperspace.</li>
</ul>
<p>Absorb an enemy (4 units) by selecting the square it stands on, which you must be able to see:
get above it first.</p>

<h2 id="win">Winning and losing</h2>
<p>A landscape is won when every enemy has been absorbed and you hyperspace from the Ostrel's
pedestal: create a robot on the pedestal, transfer into it, then press <kbd>H</kbd>. The next
landscape is the current number plus the energy you have left, so energy kept is landscapes
skipped. The game is over when your energy falls below zero.</p>

<h2 id="codes">Landscapes and codes</h2>
<p>Every landscape is made from its number and is the same every time. On the code screen type the
landscape number with the digit keys (or click the digit buttons), <kbd>Backspace</kbd> or DEL to
remove a digit, <kbd>Enter</kbd> or OK to go on. Any landscape up to the highest you have reached
starts at once; a later one asks for its access code, which you are shown when you win your way
there. The highest landscape and its code are kept in <code>Vantor.Ini</code>.</p>
<p>Before play starts you see the landscape from above; the arrow keys or a right-button drag turn
it, any other key or a click starts the game.</p>

<h2 id="menus">Menus and settings</h2>
<table>
<tr><th>Menu</th><th>Item</th><th>What it does</th></tr>
<tr><td>Game</td><td>New</td><td>Go to the code screen (from the title, the pages and the cleared screen).</td></tr>
<tr><td>Game</td><td>Main menu</td><td>Back to the title.</td></tr>
<tr><td>Game</td><td>About</td><td>Credits.</td></tr>
<tr><td>Game</td><td>Exit</td><td>Save the settings and quit.</td></tr>
<tr><td>Settings</td><td>Resolution</td><td>Picture size from 160 x 120 to 1280 x 1024; Stretch to Window fills the window.</td></tr>
<tr><td>Settings</td><td>Textures</td><td>Landscape: textured ground; Sky: a textured sky.</td></tr>
<tr><td>Settings</td><td>Sound</td><td>On or off.</td></tr>
<tr><td>Settings</td><td>Stereoscopic mode</td><td>Red/Blue, Red/Green or Off (see below).</td></tr>
<tr><td>Settings</td><td>Difficulty</td><td>Easy, Normal or Pro: how often enemies drain, how fast they turn, how many trees grow.</td></tr>
<tr><td>Settings</td><td>Redefine Keys</td><td>Choose the letter of each action.</td></tr>
<tr><td>Settings</td><td>Gamepad</td><td>The controllers found, and the button of each action.</td></tr>
<tr><td>Settings</td><td>Show icon bar / Show Map</td><td>Show or hide them.</td></tr>
<tr><td>Pause</td><td></td><td>Pause and resume the game (<kbd>Esc</kbd> resumes too).</td></tr>
<tr><td>Help</td><td></td><td>This page.</td></tr>
</table>
<p class="note">Settings are kept in <code>Vantor.Ini</code> and written when you quit; <a
href="#linux">On Linux</a> says where the file is.</p>

<h2 id="stereo">Stereoscopic glasses</h2>
<p>With a pair of coloured glasses the landscape stands out in depth. Choose <em>Settings &rsaquo;
Stereoscopic mode &rsaquo; Red/Green</em> or <em>Red/Blue</em> to match the colours of your
glasses. The two eyes' pictures are drawn in the two colours, so the game then shows fewer
shades. The exact colours can be tuned in the two Stereoscopic sections of <code>Vantor.Ini</code>
to suit your glasses. <em>Off</em> brings the normal colours back.</p>
)";

// What the Linux program adds to the game of 1999, one row each. A feature
// added to the program gets its row here, so the manual stays true.
struct Addition {
    // HTML that LinuxPage puts into the row's left cell exactly as it stands. Markup such as kbd
    // tags takes effect, and a literal ampersand or angle bracket has to be written as an entity.
    const char* What; // the key, the menu item or the subject
    // Also raw HTML, for the right cell. It may link to an anchor elsewhere in the manual, as the
    // controller row does with #gamepad, because both end up in the same page.
    const char* How;
};
// Rows appear in the manual in the order they have here. The compiler joins neighbouring literals
// with nothing between them, so each piece that ends in the middle of a sentence needs its own
// trailing space; without it two words would run together on the page. A new row needs no other
// change, since LinuxPage loops over the whole array.
constexpr Addition LinuxAdditions[] = {
    {"<kbd>F11</kbd> or <kbd>Alt</kbd>+<kbd>Enter</kbd>", "Full screen on or off."},
    {"<kbd>F10</kbd>, or <kbd>Alt</kbd> pressed alone",
     "Opens the menus, also in full screen, where the menu bar is hidden: there the bar shows "
     "over the picture while a menu is open. <kbd>Left</kbd> and <kbd>Right</kbd> go from menu "
     "to menu; pressed again, the key closes them. In full screen <kbd>Alt</kbd> with a menu's "
     "letter opens that menu."},
    {"<em>Settings &rsaquo; Full screen</em>",
     "The game fills the whole screen, without the window's frame or the menu bar (also on a "
     "desktop with no window manager). Leaving it puts the window back where it was. Kept for "
     "the next start."},
    {"<em>Settings &rsaquo; Scaling</em>",
     "How the picture fills the window when <em>Stretch to Window</em> is on. <em>Fill the "
     "window</em> stretches it to the whole window as the game always did; <em>Keep the aspect "
     "ratio</em> makes it as large as fits without distorting it; <em>Whole multiples</em> makes "
     "it 1, 2, 3 ... times its size, every pixel the same size. The margins stay black."},
    {"<em>Settings &rsaquo; Resolution &rsaquo; Fit the window</em>",
     "The picture is drawn at the window's own size, pixel for pixel, in full screen at the "
     "screen's: square pixels, and a wide screen sees more to the sides; a window taller than "
     "4:3 sees what a 4:3 picture as wide sees, and more above and below. The crosshair, the "
     "map and the icons keep to the edges at the size they have at the nearest of the six "
     "resolutions, or, in a window taller than 4:3 or too narrow for that, at the size that "
     "fits its width. On a "
     "screen with a scale factor (<code>QT_SCALE_FACTOR</code>, a desktop set to 150 %) the "
     "picture has the screen's real pixels, and <em>Whole multiples</em> counts in them too, so "
     "every pixel of the game is a whole number of the screen's wide. Choosing one of the six "
     "sizes again goes back to it."},
    {"<em>Settings &rsaquo; Window size</em>",
     "Makes the window's picture area 1 x, 2 x, 3 x or 4 x the picture (the "
     "<em>Resolution</em>), leaving full screen first."},
    {"Where the settings are kept",
     "Started from a folder that holds the game's data, the game keeps <code>Vantor.Ini</code> "
     "in that folder. An installed game keeps it in <code>~/.config/vantor/</code> "
     "(<code>$XDG_CONFIG_HOME/vantor/</code> where that is set). A read-only "
     "<code>Vantor.Ini</code> is left as it is, and so is one larger than 1 MB or one that is "
     "no plain file (the game then starts with the usual settings); a link stays a link. A window "
     "saved where "
     "no screen shows its title bar (a screen unplugged since) comes back onto the nearest "
     "screen."},
    {"A game controller",
     "Plays the whole game: see <a href=\"#gamepad\">Playing with a controller</a>. "
     "<em>Settings &rsaquo; Gamepad</em> shows the controllers found and chooses the button of "
     "each action, the sticks' dead zone and the pointer's speed."},
    {"The command line",
     "<code>vantor --fullscreen</code> or <code>--window</code> starts in full screen or in a "
     "window, whatever the settings say; <code>--data DIR</code> reads the game's data from DIR; "
     "<code>--record FILE</code> records a game and <code>--replay FILE</code> plays it back; "
     "<code>vantor --help</code> lists them all."},
};

// The values a [Linux] key takes, and the one it has unless set, as the
// settings table declares them.
std::string Code(const std::string& text) {
    // The text is not escaped on the way in, so callers must pass something that is already valid
    // inside HTML. The tags also mean the result is never an empty string, which LinuxKeyRow
    // relies on when it places its commas.
    return "<code>" + text + "</code>";
}
// Builds the phrase that follows "Takes" in a key's row, in one of two forms: a range for settings
// written as numbers, or a list of the accepted words for settings written as names. Everything
// comes from Spell, Parse, Low and High, so a change to the settings table reaches the manual with
// no edit here.
std::string ValuesOf(const Setting& s) {
    // A setting counts as numeric when its lowest value is spelled as plain digits: a Low of 0
    // spelled "0" takes this branch, while a Low of 0 spelled as a word falls through to the list.
    // Only Low is tested, so a setting that mixes the two styles is described by how its lowest
    // value is written.
    if (s.Spell(s.Low) == std::to_string(s.Low)) {
        // The largest int32_t stands for "no upper limit". The reader then sees "0 or more" for a
        // Low of 0, instead of a range ending in 2147483647.
        if (s.High == std::numeric_limits<int32_t>::max())
            return Code(s.Spell(s.Low)) + " or more";
        // Both ends are accepted values, so a Low of 1 and a High of 8 read as "1 to 8".
        return Code(s.Spell(s.Low)) + " to " + Code(s.Spell(s.High));
    }
    // The names are collected first and joined afterwards, because the word before the last one
    // differs and the last one is not known until the whole range has been tried.
    std::vector<std::string> names;
    // Visits every value from Low to High, both included, so it suits the short ranges of named
    // settings. High has to stay below the int32_t maximum here, or ++v would overflow before the
    // test could end the loop.
    for (int32_t v = s.Low; v <= s.High; ++v) {
        // Parse reports success through its return value and hands the number back through this
        // variable, so it is fresh for each value and nothing carries over from the one before.
        int32_t back = 0;
        // A value is listed only if its spelling reads back as the same value. This leaves out
        // numbers inside the range that have no spelling of their own: if 2 and 3 were both
        // spelled alike and Parse gave 2, then 3 would fail back == v and the word would appear
        // once, not twice.
        if (s.Parse(s.Spell(v), back) && back == v)
            names.push_back(Code(s.Spell(v)));
    }
    // Stays empty if no value passed the round trip above.
    std::string list;
    // The separator is chosen by position and goes in front of each name. The test for the first
    // name comes before the test for the last, so a single name, which is both, gets no separator.
    // Two names give "a or b" and three give "a, b or c".
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

// The default goes through the same Spell as the values in ValuesOf, so the manual shows it in the
// form the reader would type into the settings file.
std::string DefaultOf(const Setting& s) {
    // A setting that declares no default is shown with the spelling of 0, which for a named
    // setting is a word and not the digit.
    return Code(s.Spell(s.Default.value_or(0)));
}

// One row a key; the keys that share a row (the controller's actions) are
// named in the first one's, with their defaults in their order.
std::string LinuxKeyRow(const std::vector<const Setting*>& group) {
    // The two lists grow side by side in the same loop, so the third default always belongs to the
    // third key. That is what makes the words "in that order" true.
    std::string keys, defaults;
    for (const Setting* s : group) {
        // An empty string marks the first key, which gets no comma. This works because Code adds
        // its tags even around an empty text, so the list can't still be empty after one key.
        keys += (keys.empty() ? "" : ", ") + Code(s->Key);
        // Each key adds its default even when it equals the one before; dropping repeats would
        // shift the later defaults onto the wrong keys.
        defaults += (defaults.empty() ? "" : ", ") + DefaultOf(*s);
    }
    // front() needs at least one member. LinuxKeyRows guarantees it by adding a setting to each
    // group straight after opening it.
    const Setting& first = *group.front();
    // The description and the accepted values come from the first member alone, so settings that
    // share a row must take the same values. first.Manual is the setting's own text, not the page
    // constant called Manual, and must not be null because it is appended to a string. With
    // defaults 1 and 2 the row ends "1, 2 in that order unless set."; a single key with default 5
    // ends "5 unless set."
    return "<tr><td>" + keys + "</td><td>" + first.Manual + " Takes " + ValuesOf(first) + "; " +
           defaults + (group.size() > 1 ? " in that order" : "") + " unless set.</td></tr>\n";
}

// Works in two passes, first sorting the settings into groups and then writing one row for each
// group. A row can't be finished while reading the table, because only the next setting with a
// Manual text, or the end of the table, shows that the group is complete.
std::string LinuxKeyRows() {
    // Holds pointers and not copies; each inner vector is one row of the manual, with its members
    // in table order.
    std::vector<std::vector<const Setting*>> groups;
    for (const Setting& s : SettingsTable()) {
        // Making a std::string forces a comparison of the characters. Two C strings compared with
        // != would be compared by address, and equal names could then count as different.
        if (std::string(s.Section) != LinuxSection)
            continue;
        // A setting with a Manual text opens a new group, and one without joins the latest group,
        // so its place in the table decides which row it lands in. Text, none, none, text gives
        // groups of three and one. Settings of other sections were skipped above and do not split
        // a group. The empty() test makes sure back() below has a group to return.
        if (s.Manual || groups.empty())
            groups.emplace_back();
        // The pointer is used after this loop has ended, so SettingsTable() has to hand out
        // settings that live on beyond it, not a temporary table.
        groups.back().push_back(&s);
    }
    std::string rows;
    // Groups are written in the order they were opened, so the rows follow the settings table.
    for (const auto& group : groups)
        rows += LinuxKeyRow(group);
    return rows;
}

// Builds the last section of the manual from two tables: the hand-written additions, then the keys
// read from the settings table. It is a fragment and not a page of its own; it relies on the head,
// the style and the open body that Manual provides.
std::string LinuxPage() {
    // The id "linux" is the target of the links in the contents list and in the settings note of
    // Manual, so it can't be renamed here alone. A raw string keeps its line breaks, including the
    // one right after the opening bracket, which puts the heading on a line of its own.
    std::string page = R"(
<h2 id="linux">On Linux</h2>
<p>What this Linux version adds to the game of 1999. None of it changes how the game plays.</p>
<table>
<tr><th>Key, menu or subject</th><th>What it does</th></tr>
)";
    // The row starts as a std::string because the pieces are plain C strings, and two pointers
    // can't be added together.
    for (const Addition& a : LinuxAdditions)
        page += std::string("<tr><td>") + a.What + "</td><td>" + a.How + "</td></tr>\n";
    // Closes the first table and opens the second, whose end tag is added after the key rows. The
    // section name is typed out in this text, while LinuxKeyRows selects by LinuxSection, so
    // renaming the section means changing both.
    page += R"(</table>
<p>These settings are kept in a section of their own, <code>[Linux]</code>, after the game's own
sections of <code>Vantor.Ini</code>, so a file from the 1999 game reads as it always did:</p>
<table>
<tr><th>Key</th><th>Value</th></tr>
)";
    // The key rows are generated afresh on each call, so a setting added to the [Linux] section
    // shows up here without any change to this function.
    page += LinuxKeyRows() + "</table>\n";
    // The body and html elements are still open at this point; ForgeDocuments closes them.
    return page;
}

// Plain text and not HTML: line breaks and indents reach the file as typed, and tags or entities
// would show as characters. The version is also written in the first paragraph of Manual, so the
// two have to be changed together.
const char* const About = R"(Vantor for Linux V1.09

A port of Vantor, the first-person strategy game of 1999, to Linux:
its own 8-bit software 3D engine, rebuilt in C++20 with Qt, SDL and
libopenmpt.

Credits
  The "Vantor for Linux" team: engine, game rules, screens, sound,
  the data forge that makes every picture, model and sound, and the
  desktop front end.

Distribution
  This program and the data it makes may be copied and given away
  freely, unchanged and complete, for no charge beyond the cost of
  the copy. It comes with no warranty of any kind.
)";
} // namespace

// Writes both documents from text held in the program and from the settings table. It reads none
// of the files that other parts of the forge produce, so unlike ForgeIcons, which needs the robot
// model first, it does not depend on their order.
void ForgeDocuments(const std::filesystem::path& data) {
    // The three pieces have to come in this order: Manual opens the html and body elements and
    // leaves them open, LinuxPage adds its section inside them, and the closing tags end the page.
    WriteDataText(data, "doc/vantdoc.htm", Manual + LinuxPage() + "</body>\n</html>\n");
    // Reached only if the manual was written, since a failed write throws and the exception is
    // left to the caller.
    WriteDataText(data, "doc/about.txt", About);
}
