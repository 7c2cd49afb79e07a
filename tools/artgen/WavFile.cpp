/*
 * Builds a complete WAV image in memory before writing it, and reads one back by loading the whole
 * file and walking its chunks. The put and get helpers handle little-endian values byte by byte,
 * so the host's byte order does not matter. The writer has one fixed layout with a 44-byte header.
 * The reader also accepts other chunks and more channels, but needs the format chunk before the
 * data.
 */
#include "tools/artgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/artgen/OutputFiles.h"

namespace artgen {
namespace {

void put16(std::string& b, unsigned v) {
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& b, unsigned v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// The casts stop bytes above 127 from turning negative. The caller must make sure that at + 1 is
// inside the buffer.
unsigned get16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

unsigned get32(const std::string& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
    unsigned dataBytes = static_cast<unsigned>(samples.size() * 2);
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // data header. Three samples give 36 + 6 = 42 in a 50-byte file.
    put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<unsigned>(sampleRate));
    // Bytes per second, then bytes per frame and bits per sample; all three follow from mono
    // 16-bit samples and must change together.
    put32(b, static_cast<unsigned>(sampleRate * 2));
    put16(b, 2);
    put16(b, 16);
    b += "data";
    put32(b, dataBytes);
    for (float v : samples) {
        // Clamping comes before the conversion so loud samples cannot wrap around. The range is
        // symmetric, -32767 to 32767.
        long s = std::lround(std::max(-1.0f, std::min(1.0f, v)) * 32767.0f);
        put16(b, static_cast<unsigned>(static_cast<uint16_t>(static_cast<int16_t>(s))));
    }
    if (!ensureParentDir(path, error)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
    // A failed open shows up here too, because writing to an unopened stream sets its error state.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool readWav(const std::string& path, WavInfo& out, std::string& error) {
    out = WavInfo{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = path + ": not a RIFF/WAVE file";
        return false;
    }
    // The RIFF size leaves out its own 8-byte header, so a cut or extended file is caught here.
    if (get32(b, 4) + 8 != b.size()) {
        error = path + ": the RIFF size does not match the file size";
        return false;
    }
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        size_t size = get32(b, at + 4);
        size_t body = at + 8;
        // Keeps the reads inside this chunk within the buffer.
        if (body + size > b.size()) {
            error = path + ": chunk '" + id + "' runs past the end";
            return false;
        }
        // A format chunk under 16 bytes is skipped and ends up reported as missing.
        if (id == "fmt " && size >= 16) {
            out.format = static_cast<int>(get16(b, body));
            out.channels = static_cast<int>(get16(b, body + 2));
            out.sampleRate = static_cast<int>(get32(b, body + 4));
            out.bitsPerSample = static_cast<int>(get16(b, body + 14));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            if (out.format != 1 || out.bitsPerSample != 16 || out.channels < 1) {
                error = path + ": not 16-bit PCM";
                return false;
            }
            // One sample per channel. Stepping by whole frames reads the first channel only and
            // drops an incomplete last frame.
            size_t frame = 2 * static_cast<size_t>(out.channels);
            for (size_t i = 0; i + frame <= size; i += frame)
                out.samples.push_back(static_cast<int16_t>(get16(b, body + i)));
            haveData = true;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    // An empty data chunk still counts as present and gives no samples.
    if (!haveFormat || !haveData) {
        error = path + ": missing the fmt or data chunk";
        return false;
    }
    return true;
}

}  // namespace artgen
