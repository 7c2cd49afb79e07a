// 16-bit PCM WAV files: writing the generated sounds and reading them back for checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct WavInfo {
    int format = 0;  // 1 = PCM
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;  // first channel
};

/// Writes mono 16-bit PCM; samples are clamped to -1..1.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);
/// Reads a RIFF/WAVE file with a "fmt " and a "data" chunk; false with a reason for anything else.
bool readWav(const std::string& path, WavInfo& out, std::string& error);

}  // namespace artgen
