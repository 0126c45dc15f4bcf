/*
 * Reads .3do meshes into model variables, and ends the program with a message when a data file is
 * missing or damaged. A load keeps a fixed order: the bytes are read, checked against their own
 * counts, given room, and only then copied into the arrays, because the copying checks nothing
 * itself. Making room for a model also grows the scratch copy that drawing works in.
 */
#include "engine/model3d.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "engine/bytes.h"
#include "platform/file_paths.h"
#include "platform/host.h"
#include "platform/visible_text.h"

namespace {
// Two 16-bit words, the index of the last vertex and that of the last face, so a file describes at
// least one of each.
constexpr size_t HeaderBytes = 4;
constexpr size_t VertexBytes = 12; // x, y and z in three separate arrays
constexpr size_t FaceBytes = 14;

// Little-endian, built from the top byte down; the unsigned accumulator keeps the shifts well
// defined for negative coordinates.
int32_t Long(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<int32_t>(v);
}

// Takes last indices, hence the + 1: last vertex 2 and last face 0 need 4 + 36 + 14 = 54 bytes.
size_t NeededBytes(size_t lastVertex, size_t lastFace) {
    return HeaderBytes + VertexBytes * (lastVertex + 1) + FaceBytes * (lastFace + 1);
}

size_t FaceOffset(size_t lastVertex) {
    return HeaderBytes + VertexBytes * (lastVertex + 1);
}

// Frees the old model first, so the two are never held together, and moves the new one in only
// once all its arrays exist. When memory runs out, model stays empty.
void Reserve(ModelVar& model, int lastVertex, int lastFace) {
    FreeModel(model);
    try {
        auto record = std::make_unique<Model3D>();
        record->LastVertex = static_cast<uint16_t>(lastVertex);
        record->LastFace = static_cast<uint16_t>(lastFace);
        record->Xs.resize(lastVertex + 1);
        record->Ys.resize(lastVertex + 1);
        record->Zs.resize(lastVertex + 1);
        record->Faces.resize(lastFace + 1);
        model = std::move(record);
    } catch (const std::bad_alloc&) {
        model.reset();
    }
}

void Fill(Model3D& model, const std::string& bytes) {
    const size_t count = model.LastVertex + size_t{1};
    // All X come first, then all Y, then all Z: with 3 vertices they start at bytes 4, 16 and 28,
    // and the faces at 40.
    for (size_t i = 0; i < count; ++i) {
        model.Xs[i] = Long(bytes, HeaderBytes + 4 * i);
        model.Ys[i] = Long(bytes, HeaderBytes + 4 * (count + i));
        model.Zs[i] = Long(bytes, HeaderBytes + 4 * (2 * count + i));
    }
    size_t at = FaceOffset(model.LastVertex);
    for (Face& f : model.Faces) {
        uint16_t* words[] = {&f.V0, &f.V1, &f.V2, &f.Texture, &f.Mirror, &f.TwoSided, &f.Kind};
        for (uint16_t* w : words) {
            *w = Word(bytes, at);
            at += 2;
        }
    }
}
} // namespace

void AllocateModel(ModelVar& model, int lastVertex, int lastFace) {
    // Reserve narrows both to 16 bits: unclamped, 65536 would be stored as 0 beside an array of
    // 65537.
    lastVertex = std::clamp(lastVertex, 0, 65535);
    lastFace = std::clamp(lastFace, 0, 65535);
    // Model drawing transforms into the scratch copy, so it must hold the
    // largest vertex count and the largest face count seen, separately.
    if (&model != &ScratchModel)
        GrowScratchModel(lastVertex, lastFace);
    Reserve(model, lastVertex, lastFace);
}

void FreeModel(ModelVar& model) {
    model.reset();
}

std::string CheckModelBytes(const std::string& bytes) {
    if (bytes.size() < HeaderBytes) {
        return "it is " + std::to_string(bytes.size()) + " bytes long, shorter than its counts";
    }
    const size_t lastVertex = Word(bytes, 0), lastFace = Word(bytes, 2);
    const size_t needed = NeededBytes(lastVertex, lastFace);
    // Must come before the faces are read, so that no Word below runs past the end. Surplus bytes
    // are accepted.
    if (bytes.size() < needed) {
        return "it is " + std::to_string(bytes.size()) + " bytes long, but " +
               std::to_string(lastVertex + 1) + " vertices and " + std::to_string(lastFace + 1) +
               " faces need " + std::to_string(needed);
    }
    size_t at = FaceOffset(lastVertex);
    for (size_t face = 0; face <= lastFace; ++face, at += FaceBytes) {
        // A sprite's second and third words are its size, not vertices.
        const bool sprite = Word(bytes, at + 12) == 2;
        for (int corner = 0; corner < (sprite ? 1 : 3); ++corner) {
            size_t index = Word(bytes, at + 2 * corner);
            if (index > lastVertex) {
                return "face " + std::to_string(face) + " uses vertex " + std::to_string(index) +
                       ", past the last vertex " + std::to_string(lastVertex);
            }
        }
    }
    return {};
}

std::string ReadDataFileOrEnd(const std::string& name) {
    std::string bytes;
    const FileRead result = ReadDataFile(name, bytes);
    if (result == FileRead::Missing)
        ShowMissingFile(name);
    if (result != FileRead::Read)
        ShowDamagedFile(name, FileReadProblem(result));
    return bytes;
}

void LoadModel(const std::string& name, ModelVar& model) {
    LoadModelBytes(name, ReadDataFileOrEnd(name), model);
}

void LoadModelBytes(const std::string& name, const std::string& bytes, ModelVar& model) {
    if (std::string problem = CheckModelBytes(bytes); !problem.empty()) {
        ShowDamagedFile(name, problem);
    }
    AllocateModel(model, Word(bytes, 0), Word(bytes, 2));
    // Still empty if Reserve ran out of memory; the caller then gets an empty model and no
    // message.
    if (model)
        Fill(*model, bytes);
}

std::string MissingFileText(const std::string& name) {
    // Every data file is named from the data folder, the current one; the
    // player learns where the game looked and which folder it took.
    std::error_code ec;
    // The error code form does not throw: if the folder cannot be had, it is empty and the message
    // is still made.
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    const std::string tried = (folder / ResolvePath(name)).string();
    return "D3E: The file " + VisibleText(name) + " is missing\nLooked for: " + VisibleText(tried) +
           "\nData folder: " + VisibleText(folder.string()) +
           " (another one: --data DIR or VANTOR_DATA)";
}

void ShowMissingFile(const std::string& name) {
    FatalMessage(MissingFileText(name));
}

void ShowDamagedFile(const std::string& name, const std::string& problem) {
    FatalMessage("D3E: The file " + VisibleText(name) + " is damaged: " + problem);
}
