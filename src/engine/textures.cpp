/*
 * Turns PCX bytes into 8-bit images with a planar palette, and a definition text into a scene's
 * image and animation tables. The Load functions fetch a file and hand it to the OrEnd functions,
 * which end the program on bad data where DecodePcx returns false with a reason.
 * ReadTextureDefinitions splits the text into normalised lines, then ReadImages and ReadAnimations
 * walk them in that order through one shared DefinitionReader. The first image listed has to be
 * decoded before the rest, because they are remapped onto its palette. AnimateTextures then steps
 * the table ReadAnimations filled.
 */
#include "engine/textures.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "engine/bytes.h"
#include "engine/model3d.h"
#include "engine/scene.h"

namespace {
constexpr size_t PcxHeaderBytes = 128;
constexpr size_t PcxPaletteBytes = 768;
constexpr size_t MaxLineLength = 255;
// Highest index into Textures and Animations. The message in NumberOf spells it out as 32767, so
// the two have to change together.
constexpr int MaxNumber = TextureSlots - 1;

std::string SizeText(size_t width, size_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Runs of up to 63 pixels from the bytes between the header and the palette.
// A run that overshoots the last pixel is cut there; data that ends first is
// a damaged file.
bool DecodeRuns(const std::string& bytes, PcxImage& image, std::string& error) {
    const size_t total = image.Pixels.size();
    // DecodePcx has checked that header and palette both fit, so this subtraction cannot wrap
    // around.
    const size_t end = bytes.size() - PcxPaletteBytes;
    size_t at = PcxHeaderBytes, written = 0;
    while (written < total) {
        if (at >= end) {
            error = "its pixel data ends after " + std::to_string(written) + " of " +
                    std::to_string(total) + " pixels";
            return false;
        }
        const uint8_t b = static_cast<uint8_t>(bytes[at++]);
        // A byte below 0xC0 is one pixel of that colour. From 0xC0 up it is a run length plus
        // 0xC0, with the colour in the next byte: C5 07 gives five pixels of colour 7.
        if (b < 0xC0) {
            image.Pixels[written++] = b;
            continue;
        }
        if (at >= end) {
            error =
                "the run at byte " + std::to_string(at - 1) + " has no colour before the palette";
            return false;
        }
        const uint8_t colour = static_cast<uint8_t>(bytes[at++]);
        // The cut keeps the fill inside Pixels. A length byte of 0xC0 is a run of zero: it uses up
        // two bytes and writes nothing, and the loop still ends because the position moves on.
        const size_t count = std::min<size_t>(b - 0xC0, total - written);
        std::fill_n(image.Pixels.begin() + static_cast<ptrdiff_t>(written), count, colour);
        written += count;
    }
    return true;
}
} // namespace

bool DecodePcx(const std::string& bytes, PcxImage& image, std::string& error, int width,
               int height) {
    if (bytes.size() < PcxHeaderBytes + PcxPaletteBytes) {
        error = "it is " + std::to_string(bytes.size()) +
                " bytes long, too short for a PCX image and its palette";
        return false;
    }
    // The header holds the last column and row, not the size, so 127 stands for 128 pixels.
    const size_t w = Word(bytes, 8) + 1, h = Word(bytes, 10) + 1;
    if (width > 0 && height > 0 && (w != size_t(width) || h != size_t(height))) {
        error = "its image is " + SizeText(w, h) + ", not " + SizeText(width, height);
        return false;
    }
    // Two bytes make at most 63 pixels: a larger picture cannot be in the
    // file, so it is refused before anything is allocated for it.
    const size_t data = bytes.size() - PcxHeaderBytes - PcxPaletteBytes;
    // 63 pixels from two bytes is 31.5 a byte, rounded up to 32. A 128 x 128 image (16384 pixels)
    // is refused at 510 data bytes, where the limit is 16383, and passes at 511; DecodeRuns still
    // catches data that proves too short.
    if (w * h > data * 32 + 63) {
        error = "its " + SizeText(w, h) + " image cannot fit in " + std::to_string(data) +
                " bytes of pixel data";
        return false;
    }
    image.Width = static_cast<int>(w);
    image.Height = static_cast<int>(h);
    image.Pixels.assign(w * h, 0);
    if (!DecodeRuns(bytes, image, error))
        return false;
    const size_t palette = bytes.size() - PcxPaletteBytes;
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c) {
            // The file stores red, green, blue for one colour after another; the planar palette
            // stores 256 reds, then the greens, then the blues. The green of colour 5 moves from
            // offset 16 to index 261.
            image.Palette[256 * c + i] = static_cast<uint8_t>(bytes[palette + 3 * i + c]);
        }
    }
    return true;
}

void DecodePcxOrEnd(const std::string& name, const std::string& bytes, uint8_t* pixels,
                    PlanarPalette& palette, int width, int height) {
    PcxImage image;
    std::string error;
    // ShowDamagedFile does not return, so below this point the image is complete and has the
    // requested size when both dimensions are positive.
    if (!DecodePcx(bytes, image, error, width, height))
        ShowDamagedFile(name, error);
    // With null pixels the file is still decoded and checked, but the caller gets just the
    // palette.
    if (pixels)
        std::copy(image.Pixels.begin(), image.Pixels.end(), pixels);
    palette = image.Palette;
}

void DecodePcxRemappedOrEnd(const std::string& name, const std::string& bytes, uint8_t* pixels,
                            int width, int height, const PlanarPalette& target) {
    PlanarPalette own{};
    DecodePcxOrEnd(name, bytes, pixels, own, width, height);
    if (!pixels)
        return;
    // Colour 0 is the transparent texel: it alone stays 0.
    uint8_t remap[256];
    remap[0] = 0;
    for (int i = 1; i < 256; ++i) {
        // The bounds 1 and 255 keep 0 out of the search, so an opaque colour, even pure black,
        // cannot turn into the transparent one.
        remap[i] = NearestColour(target, own[i], own[256 + i], own[512 + i], 1, 255);
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = remap[pixels[i]];
}

void LoadPcx(const std::string& name, uint8_t* pixels, PlanarPalette& palette, int width,
             int height) {
    DecodePcxOrEnd(name, ReadDataFileOrEnd(name), pixels, palette, width, height);
}

void LoadPcxRemapped(const std::string& name, uint8_t* pixels, int width, int height,
                     const PlanarPalette& target) {
    DecodePcxRemappedOrEnd(name, ReadDataFileOrEnd(name), pixels, width, height, target);
}

namespace {
// Spaces, tabs and carriage returns go, letters go upper case, so that
// "5 = pcx\tree.pcx" and "5=PCX\TREE.PCX" say the same.
std::string Normalised(std::string_view raw) {
    std::string line;
    // The cut comes before blanks are dropped, so spaces count towards the 255 characters.
    for (char c : raw.substr(0, MaxLineLength)) {
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        // The cast matters: toupper is undefined for a negative char, which bytes above 127 can
        // be.
        line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return line;
}

// Blank lines are kept as empty strings so that an index here still matches the line number in the
// file, which Reject reports. A final newline adds no extra line.
std::vector<std::string> DefinitionLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(Normalised(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

std::optional<int> Number(std::string_view digits) {
    // Five digits at most means the value cannot pass 99999, so it fits an int before the range
    // check. Signs are refused as non-digits.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > MaxNumber)
        return std::nullopt;
    return value;
}

// A cursor over the lines. Readers advance Next as they take a line, so while that line is parsed
// Next is its number counted from 1 and Lines[Next - 1] is its text. Reject therefore needs at
// least one line taken. Both references must outlive the reader.
struct DefinitionReader {
    const std::string& FileName;
    const std::vector<std::string>& Lines;
    size_t Next = 0;

    [[noreturn]] void Reject(const std::string& why) const {
        ShowDamagedFile(FileName,
                        "line " + std::to_string(Next) + " \"" + Lines[Next - 1] + "\" " + why);
    }
    int NumberOf(std::string_view text, const char* what) const {
        std::optional<int> n = Number(text);
        if (!n)
            Reject(std::string("has ") + what + " that is not a number from 0 to 32767");
        return *n;
    }
    size_t Separator(const std::string& line, char c, size_t from = 0) const {
        size_t at = line.find(c, from);
        if (at == std::string::npos)
            Reject(std::string("has no \"") + c + "\"");
        return at;
    }
};

// True when at least one image was defined.
bool ReadImages(DefinitionReader& in, Scene& scene, const ImageReader& readImage) {
    bool first = true;
    while (in.Next < in.Lines.size()) {
        const std::string& line = in.Lines[in.Next++];
        // Next already points past the heading, which is where ReadAnimations goes on. If the
        // heading never comes, the lines run out here and no animation is read.
        if (line == "#TEXTURES")
            return !first;
        if (line.empty())
            continue;
        const size_t eq = in.Separator(line, '=');
        const int n = in.NumberOf(std::string_view(line).substr(0, eq), "an image number");
        const std::string file = line.substr(eq + 1);
        if (file.empty())
            in.Reject("names no file");
        // NumberOf has limited n to the table's size. A number listed twice keeps the later image.
        auto& slot = scene.Textures[n];
        slot = std::make_unique<TextureImage>();
        const std::string bytes = readImage(file);
        // First means first in the text, whatever its number; its palette becomes the scene's.
        if (first) {
            DecodePcxOrEnd(file, bytes, slot->data(), scene.Palette, TextureSize, TextureSize);
        } else {
            DecodePcxRemappedOrEnd(file, bytes, slot->data(), TextureSize, TextureSize,
                                   scene.Palette);
        }
        first = false;
    }
    return !first;
}

// Reads lines such as "3=10-14": texture 3 starts at image 10 and steps up to 14. A first image
// above the last is accepted and makes the animation run backwards.
void ReadAnimations(DefinitionReader& in, Scene& scene) {
    scene.LastAnimation = 0;
    while (in.Next < in.Lines.size()) {
        const std::string& line = in.Lines[in.Next++];
        if (line.empty())
            continue;
        const std::string_view text = line;
        const size_t eq = in.Separator(line, '=');
        const size_t dash = in.Separator(line, '-', eq + 1);
        const int n = in.NumberOf(text.substr(0, eq), "a texture number");
        const int a = in.NumberOf(text.substr(eq + 1, dash - eq - 1), "a first image");
        const int b = in.NumberOf(text.substr(dash + 1), "a last image");
        // The highest texture number seen, not a count, since numbers may come in any order and
        // with gaps.
        scene.LastAnimation = std::max(scene.LastAnimation, n);
        scene.Animations[n] = {a, b, a};
    }
}
} // namespace

void LoadTextureDefinitions(const std::string& name, Scene& scene) {
    ReadTextureDefinitions(name, ReadDataFileOrEnd(name), scene, ReadDataFileOrEnd);
}

void ReadTextureDefinitions(const std::string& name, const std::string& text, Scene& scene,
                            const ImageReader& readImage) {
    // Grows tables that are too short but never shrinks them, so numbers up to 32767 can be used
    // as indexes unchecked.
    scene.Textures.resize(std::max<size_t>(scene.Textures.size(), TextureSlots));
    scene.Animations.resize(std::max<size_t>(scene.Animations.size(), TextureSlots));
    const std::vector<std::string> lines = DefinitionLines(text);
    DefinitionReader in{name, lines};
    while (in.Next < lines.size() && lines[in.Next] != "#IMAGES")
        ++in.Next;
    // Steps over the heading. Without one, Next ends up beyond the line count, both readers stop
    // at once and the check for an image below fails.
    ++in.Next;
    const bool anyImage = ReadImages(in, scene, readImage);
    ReadAnimations(in, scene);
    // Without a single image every texture, and the palette with them, would
    // be black: a game no one could see.
    if (!anyImage)
        ShowDamagedFile(name, "it defines no image");
}

void AnimateTextures(Scene& scene) {
    // The clamp keeps the loop inside the table whatever LastAnimation says.
    const int last = std::min<int>(scene.LastAnimation, int(scene.Animations.size()) - 1);
    for (int t = 0; t <= last; ++t) {
        TextureAnimation& a = scene.Animations[t];
        if (a.First < a.Last) {
            // Wraps after the last image has been shown: 10-12 gives 10, 11, 12, 10.
            if (++a.Current > a.Last)
                a.Current = a.First;
        } else if (a.First > a.Last) {
            // The same downwards: 12-10 gives 12, 11, 10, 12.
            if (--a.Current < a.Last)
                a.Current = a.First;
        } else {
            // A single image stands still. Numbers skipped in the definitions land here too, with
            // their default 0 to 0.
            a.Current = a.First;
        }
    }
}
