#include "tests/render/GoldenPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace render_testing {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadRgba(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

bool updatingGoldens() {
    const char* update = std::getenv("BC_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

GoldenResult compareWithGolden(const std::string& actualPath, const std::string& referencePath,
                               const GoldenTolerance& tolerance) {
    GoldenResult result;
    if (updatingGoldens()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path(), error);
        std::filesystem::copy_file(actualPath, referencePath,
                                   std::filesystem::copy_options::overwrite_existing, error);
        result.outcome = error ? GoldenResult::kUnreadable : GoldenResult::kUpdated;
        return result;
    }
    Surface actual = loadRgba(actualPath);
    if (!actual) return result;
    Surface reference = loadRgba(referencePath);
    if (!reference) {
        result.outcome = GoldenResult::kNoReference;
        return result;
    }
    if (actual->w != reference->w || actual->h != reference->h) {
        result.outcome = GoldenResult::kSizeDiffers;
        return result;
    }
    Surface diff(SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!diff) return result;
    for (int y = 0; y < actual->h; ++y) {
        const auto* pa = static_cast<const uint8_t*>(reference->pixels) + y * reference->pitch;
        const auto* pb = static_cast<const uint8_t*>(actual->pixels) + y * actual->pitch;
        auto* pd = static_cast<uint8_t*>(diff->pixels) + y * diff->pitch;
        for (int x = 0; x < actual->w; ++x) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(pa[4 * x + c] - pb[4 * x + c]));
            result.worst = std::max(result.worst, worst);
            const bool differs = worst > tolerance.channelTolerance;
            if (differs) ++result.differing;
            pd[4 * x + 0] = differs ? 255 : pa[4 * x + 0] / 4;
            pd[4 * x + 1] = differs ? 0 : pa[4 * x + 1] / 4;
            pd[4 * x + 2] = differs ? 0 : pa[4 * x + 2] / 4;
            pd[4 * x + 3] = 255;
        }
    }
    result.allowed = static_cast<long>(tolerance.maxDifferingShare * actual->w * actual->h);
    if (result.differing <= result.allowed) {
        result.outcome = GoldenResult::kMatches;
        return result;
    }
    result.outcome = GoldenResult::kDiffers;
    result.diffPath = std::filesystem::path(actualPath).replace_extension(".diff.png").string();
    IMG_SavePNG(diff.get(), result.diffPath.c_str());
    return result;
}

std::string GoldenResult::describe(const std::string& actualPath, const std::string& referencePath) const {
    switch (outcome) {
        case kMatches:
            return "matches " + referencePath;
        case kUpdated:
            return "reference rewritten: " + referencePath;
        case kNoReference:
            return "no reference picture at " + referencePath + " (run with BC_UPDATE_GOLDEN=1 to create it)";
        case kUnreadable:
            return "cannot read " + actualPath;
        case kSizeDiffers:
            return actualPath + " and " + referencePath + " differ in size";
        case kDiffers:
            break;
    }
    return std::to_string(differing) +
           " pixels differ from the reference by more than the tolerance (allowed: " +
           std::to_string(allowed) + "; worst channel difference " + std::to_string(worst) +
           ").\n  actual:    " + actualPath + "\n  reference: " + referencePath +
           "\n  diff:      " + diffPath + "\n  If the change is intended, refresh with BC_UPDATE_GOLDEN=1.";
}

}  // namespace render_testing
