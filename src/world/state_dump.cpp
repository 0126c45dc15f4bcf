/*
 * Builds a text picture from the globals Land and Player without changing them. Status lines come
 * first, then the grid of heights, the grid of square tokens, and last a list of robots, enemies
 * and meanies. Line formats the short lines; the grid rows are appended piece by piece, since they
 * may outgrow its buffer. The loops fix the order, so equal state gives equal text.
 */
#include "world/state_dump.h"

#include <cstdio>

#include "world/land_grid.h"

namespace {

// Text past 255 characters is cut, but the newline still follows.
void Line(std::string& out, const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    out += buffer;
    out += '\n';
}

// One token per square: '.' sloping, '_' flat and empty, else the objects
// (T tree, B<n> blocks, R robot, E enemy, M meanie, S seen).
std::string SquareToken(const LandCell& c) {
    std::string t;
    // A sloping square with something on it starts with '~' instead of '.': two blocks and a robot
    // read "~B2R" there and "B2R" on flat ground.
    if (!c.Flat)
        t += c.Trees || c.Blocks || c.Robots || c.HasEnemy || c.HasMeanie ? '~' : '.';
    if (c.Blocks > 0) {
        t += 'B';
        t.append(std::to_string(c.Blocks));
    }
    if (c.Trees > 0)
        t += 'T';
    if (c.Robots > 0)
        t += 'R';
    if (c.HasEnemy)
        t += 'E';
    if (c.HasMeanie)
        t += 'M';
    if (c.Seen)
        t += 'S';
    // Still empty only for a flat, unseen square with nothing on it; once seen it reads "S",
    // without the underscore.
    if (t.empty())
        t += '_';
    return t;
}

} // namespace

std::string DumpLandscapeState() {
    std::string out;
    Line(out, "level %d scheme %d lamp %d pedestal %d %d", Land.CurrentLevel, Land.ColourScheme,
         Player.LampRange, Land.PedestalX, Land.PedestalZ);
    Line(out, "energy %d awake %d transit %d", Player.Energy, Player.EnemiesAwake ? 1 : 0,
         Player.InTransit ? 1 : 0);
    Line(out, "eye %.2f %.2f %.2f heading %.2f pitch %.2f roll %.2f",
         static_cast<double>(Player.EyeX), static_cast<double>(Player.EyeY),
         static_cast<double>(Player.EyeZ), static_cast<double>(Player.Heading),
         static_cast<double>(Player.Pitch), static_cast<double>(Player.Roll));
    out += "heights (z rows, x columns)\n";
    for (int z = 0; z < PointsSize; ++z) {
        std::string row;
        for (int x = 0; x < PointsSize; ++x) {
            // With no model, or fewer than 1024 heights, zeros are printed, so the grid keeps its
            // shape.
            int32_t h = Land.TerrainModel && Land.TerrainModel->Ys.size() >= 1024
                            ? Land.TerrainModel->Ys[PointsSize * z + x]
                            : 0;
            if (x)
                row += ' ';
            row.append(std::to_string(h));
        }
        out.append(row);
        out += '\n';
    }
    out += "squares (z rows, x columns)\n";
    for (int z = 0; z < GridSize; ++z) {
        std::string row;
        for (int x = 0; x < GridSize; ++x) {
            if (x)
                row += ' ';
            // LandGrid is indexed x first, although the rows printed here run along z.
            row.append(SquareToken(Land.LandGrid[x][z]));
        }
        out.append(row);
        out += '\n';
    }
    // Unlike the grids, this list runs through z within each x. A square holding several kinds of
    // object gets a line for each.
    for (int x = 0; x < GridSize; ++x) {
        for (int z = 0; z < GridSize; ++z) {
            const LandCell& c = Land.LandGrid[x][z];
            if (c.Robots > 0)
                Line(out, "robot %d %d heading %d", x, z, c.RobotHeading);
            if (c.HasEnemy) {
                Line(out, "enemy %d %d energy %d heading %.2f turn %d", x, z, c.EnemyEnergy,
                     static_cast<double>(c.EnemyHeading), c.EnemyTurn);
            }
            if (c.HasMeanie) {
                Line(out, "meanie %d %d heading %.2f", x, z, static_cast<double>(c.MeanieHeading));
            }
        }
    }
    return out;
}
