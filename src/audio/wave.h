#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A failure of the sound layer. Nothing in the game catches it: it ends the
// event being handled and the front end's top-level handler shows its text.
struct SoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The 18-byte head of a wave format record, as the Windows WAVEFORMATEX lays it out.
struct WaveFormatRecord {
    uint16_t FormatTag = 0;
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint32_t AvgBytesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    uint16_t ExtraSize = 0;
};
constexpr uint16_t WaveFormatPcm = 1;

// One RIFF/WAVE file taken apart: lives only while a sound is loaded.
// Never trusts a size in the file: a chunk that claims more than the file
// holds is an error, never a read past the end.
class TIWave {
  public:
    // Reads the named file ("WAV\SELECT.WAV"); throws SoundError with the
    // reader's texts. A data chunk that cannot be found or read leaves both
    // Format and Data empty without an error.
    explicit TIWave(const std::string& fileName);
    // The same from bytes already in memory.
    TIWave(const std::string& fileName, std::string_view bytes);
    virtual ~TIWave() = default;

    int Channels() const;
    int BitsPerSample() const;
    WaveFormatRecord FormatCopy() const;

    std::vector<uint8_t> Format; // 18 + extra bytes; empty if none
    std::string FileName;
    int32_t DataSize = 0;
    int32_t FormatSize = 0;
    std::vector<uint8_t> Data;

  private:
    void Read(std::string_view bytes);
};
