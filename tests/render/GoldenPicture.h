// Compares a rendered picture with its reference PNG within a small tolerance: a pixel differs when one
// channel is off by more than `channelTolerance`, and a few such pixels (glyph edges) are allowed. On a
// mismatch a diff picture is written (the reference dimmed, the differing pixels red). With the
// environment variable BC_UPDATE_GOLDEN=1 the reference is rewritten from the picture instead.
#pragma once

#include <string>

namespace render_testing {

struct GoldenTolerance {
    int channelTolerance = 16;
    double maxDifferingShare = 0.0001;  // 61 of 640 x 960
};

struct GoldenResult {
    enum Outcome { kMatches, kDiffers, kUpdated, kNoReference, kUnreadable, kSizeDiffers };
    Outcome outcome = kUnreadable;
    long differing = 0;
    long allowed = 0;
    int worst = 0;
    std::string diffPath;  ///< written when the outcome is kDiffers
    /// One line for a failure message.
    std::string describe(const std::string& actualPath, const std::string& referencePath) const;
};

/// True when BC_UPDATE_GOLDEN=1 asks for the references to be rewritten.
bool updatingGoldens();

/// Compares `actualPath` with `referencePath` (or rewrites the reference, see above).
GoldenResult compareWithGolden(const std::string& actualPath, const std::string& referencePath,
                               const GoldenTolerance& tolerance = {});

}  // namespace render_testing
