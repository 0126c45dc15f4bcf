#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One triangle (or, with kind 2, one camera-facing sprite) of a mesh: seven
// 16-bit words, exactly as a .3do file stores them.
struct Face {
    uint16_t V0 = 0, V1 = 0, V2 = 0; // sprite: anchor vertex, width, height
    uint16_t Texture = 0;            // texture number, or a colour index for kind >= 3
    uint16_t Mirror = 0;             // 1: texture turned by half a turn
    uint16_t TwoSided = 0;
    uint16_t Kind = 0; // 0 textured, 1 textured with holes, 2 sprite, 3+ flat
};
static_assert(sizeof(Face) == 14);

struct Model3D {
    uint16_t LastVertex = 0;
    uint16_t LastFace = 0;
    std::vector<int32_t> Xs, Ys, Zs;
    std::vector<Face> Faces;
};

// A model variable: empty until allocated, replaced by loading into it again.
using ModelVar = std::unique_ptr<Model3D>;

// The working copy model drawing transforms into; always at least as large as
// the largest model allocated so far, vertices and faces counted separately.
extern const ModelVar& ScratchModel;
// Grows the scratch copy to hold a model of this many vertices and faces.
void GrowScratchModel(int lastVertex, int lastFace);

void AllocateModel(ModelVar& model, int lastVertex, int lastFace);
void FreeModel(ModelVar& model);
void LoadModel(const std::string& name, ModelVar& model);
// The same from the file's bytes already in memory; name is for the messages.
void LoadModelBytes(const std::string& name, const std::string& bytes, ModelVar& model);
// "D3E: The file NAME is missing", then on lines of their own the path
// that was tried and the data folder it is named from; the program ends with
// it, in an error box and on stderr.
[[noreturn]] void ShowMissingFile(const std::string& name);
std::string MissingFileText(const std::string& name);
// "D3E: The file NAME is damaged: PROBLEM", then the program ends as for a
// missing file.
[[noreturn]] void ShowDamagedFile(const std::string& name, const std::string& problem);

// The whole of a data file the game cannot do without: one that is missing
// ends the program with the "missing" message, one that is there but is no
// plain file or is far too large with the "damaged" one, both naming it.
std::string ReadDataFileOrEnd(const std::string& name);

// Checks the bytes of a .3do file against its counts and its faces against its
// vertices; empty when sound, else what is wrong.
std::string CheckModelBytes(const std::string& bytes);
