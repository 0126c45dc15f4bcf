#pragma once
#include <gtest/gtest.h>

#include "engine/frame_buffer.h"
#include "engine/model3d.h"
#include "shell/settings.h"
#include "support/clean_start.h"
#include "support/test_pictures.h"
#include "world/land_grid.h"

// Every test starts from a clean program and leaves one behind, so one
// test's choices never leak into the next.
class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartClean();
        // A 3-3-2 palette, so the land's colours come out distinct.
        PlanarPalette colours{};
        for (int i = 0; i < 256; ++i) {
            colours[i] = static_cast<uint8_t>(i & 0xE0);
            colours[256 + i] = static_cast<uint8_t>((i << 3) & 0xE0);
            colours[512 + i] = static_cast<uint8_t>((i << 6) & 0xC0);
        }
        LoadTexturePalette(colours);
        DerivePaletteBank();
    }
    void TearDown() override { StartClean(); }
};

inline bool CornersLevel(int x, int z) {
    const auto& ys = Land.TerrainModel->Ys;
    int32_t v = ys[32 * z + x];
    return ys[32 * z + x + 1] == v && ys[32 * (z + 1) + x] == v && ys[32 * (z + 1) + x + 1] == v;
}

inline int CountTrees() {
    int n = 0;
    for (auto& column : Land.LandGrid)
        for (auto& c : column)
            n += c.Trees;
    return n;
}

inline int CountEnemies() {
    int n = 0;
    for (auto& column : Land.LandGrid)
        for (auto& c : column)
            n += c.HasEnemy ? 1 : 0;
    return n;
}

// A closed box of 12 flat triangles, size units on each side above its base:
// enough to stand in for any object model.
inline void MakeBoxModel(ModelVar& model, int size, uint16_t colour) {
    AllocateModel(model, 7, 11);
    Model3D& m = *model;
    int h = size / 2;
    for (int i = 0; i < 8; ++i) {
        m.Xs[i] = (i & 1) ? h : -h;
        m.Ys[i] = (i & 2) ? size : 0;
        m.Zs[i] = (i & 4) ? h : -h;
    }
    static constexpr uint16_t Tris[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                             {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                             {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (int f = 0; f < 12; ++f) {
        m.Faces[f] = Face{Tris[f][0], Tris[f][1], Tris[f][2], colour, 0, 1, 3};
    }
    m.LastVertex = 7;
    m.LastFace = 11;
}
