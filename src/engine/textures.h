#pragma once
// Texture images and their animations, read from "Texture.Def" and its PCX
// files; the same PCX decoder reads the title picture.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame_buffer.h"

struct Scene;

// Reads the definition file into the scene's image and animation tables; the
// first image listed gives the scene its palette, every later one is remapped
// onto it. A missing or damaged file, or one of its images, ends the program
// with a message naming it.
void LoadTextureDefinitions(const std::string& name, Scene& scene);
// The same over the definition file's text already in memory, its images
// fetched through readImage (by the name a line gives); each name's bytes
// are handed to the decoder below, never trusted.
using ImageReader = std::function<std::string(const std::string& name)>;
void ReadTextureDefinitions(const std::string& name, const std::string& text, Scene& scene,
                            const ImageReader& readImage);

// Decodes a PCX file of exactly width x height pixels into pixels (top row
// first) and its colours into palette.
void LoadPcx(const std::string& name, uint8_t* pixels, PlanarPalette& palette, int width = 128,
             int height = 128);
// The same, with every colour but 0 moved to its nearest match in target.
void LoadPcxRemapped(const std::string& name, uint8_t* pixels, int width, int height,
                     const PlanarPalette& target);
// Both over a file's bytes already in memory; name is for the messages.
void DecodePcxOrEnd(const std::string& name, const std::string& bytes, uint8_t* pixels,
                    PlanarPalette& palette, int width, int height);
void DecodePcxRemappedOrEnd(const std::string& name, const std::string& bytes, uint8_t* pixels,
                            int width, int height, const PlanarPalette& target);

// One step of every texture animation up to LastAnimation.
void AnimateTextures(Scene& scene);

// The decoder on its own, over bytes already in memory: false with a reason
// when the bytes are not such an image, or (given a size) not of that size.
struct PcxImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels; // Width x Height, top row first
    PlanarPalette Palette{};
};
bool DecodePcx(const std::string& bytes, PcxImage& image, std::string& error, int width = 0,
               int height = 0);
