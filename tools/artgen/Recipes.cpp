#include "tools/artgen/Recipes.h"

namespace artgen {
namespace {

constexpr Recipe kRecipes[] = {
    {"bubble", drawBubble, nullptr},       {"fruit", drawFruit, nullptr},
    {"monster", drawMonster, nullptr},     {"cloud", drawCloud, nullptr},
    {"spark", drawSpark, nullptr},         {"creature", drawCreature, nullptr},
    {"character", drawCharacter, nullptr}, {"backdrop", drawBackdrop, nullptr},
    {"sign", drawSign, nullptr},           {"button", drawButton, nullptr},
    {"panel", drawPanel, nullptr},         {"gauge", drawGauge, nullptr},
    {"badge", drawBadge, nullptr},         {"number", drawNumber, nullptr},
    {"text", drawTextFrame, textFrameSize}, {"transparent", drawTransparent, nullptr},
    {"solid", drawSolid, nullptr},         {"checker", drawChecker, nullptr},
    {"icon", drawIcon, nullptr},
    {"roulette", drawRoulette, nullptr},   {"rouletteGlow", drawRouletteGlow, nullptr},
    {"roulettePointer", drawRoulettePointer, nullptr}, {"stick", drawStick, nullptr},
    {"markedBubble", drawMarkedBubble, nullptr}, {"focusRing", drawFocusRing, nullptr},
    {"burst", drawBurst, nullptr},         {"ring", drawRing, nullptr},
    {"spotlight", drawSpotlight, nullptr},
    {"scenery", drawScenery, nullptr},     {"logo", drawLogo, nullptr},
    {"rays", drawRays, nullptr},           {"levelBadge", drawLevelBadge, nullptr},
    {"softDot", drawSoftDot, nullptr},     {"gate", drawGate, nullptr},
};

}  // namespace

// The pointer refers to the static table, so it stays valid for the whole run and must not be
// freed.
const Recipe* findRecipe(const std::string& name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return &r;
    return nullptr;
}

std::vector<std::string> recipeNames() {
    std::vector<std::string> names;
    for (const Recipe& r : kRecipes) names.push_back(r.name);
    return names;
}

cairo_surface_t* renderPicture(const FrameSpec& frame, const RecipeContext& ctx, std::string& error) {
    const Recipe* recipe = findRecipe(frame.recipe);
    if (!recipe) {
        std::string known;
        for (const std::string& n : recipeNames()) known += (known.empty() ? "" : ", ") + n;
        error = frame.name + ": unknown recipe \"" + frame.recipe + "\" (known: " + known + ")";
        return nullptr;
    }
    RecipeParams params(frame.params);
    int w = frame.width, h = frame.height;
    // One zero dimension is enough to get here, and naturalSize receives both by reference, so it
    // may also replace the one that was given.
    if (w == 0 || h == 0) {
        if (!recipe->naturalSize) {
            error = frame.name + ": the recipe \"" + frame.recipe + "\" needs a \"size\"";
            return nullptr;
        }
        recipe->naturalSize(params, ctx, w, h);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    recipe->draw(cr, w, h, params, ctx);
    // Cairo errors stick to the context, including one from a failed surface creation, so a single
    // check after drawing covers every earlier call. It has to be read before the context is
    // destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Completes pending drawing so that the pixels can be read directly from the surface.
    cairo_surface_flush(surface);
    if (status != CAIRO_STATUS_SUCCESS || !params.error().empty()) {
        // A parameter message takes precedence over cairo's status text, as it names the manifest
        // value at fault.
        error = frame.name + ": " + (params.error().empty() ? cairo_status_to_string(status) : params.error());
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace artgen
