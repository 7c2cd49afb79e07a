// Picture recipes: each draws one picture of a given size from its manifest parameters.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/artgen/Manifest.h"
#include "tools/artgen/RecipeParams.h"

namespace artgen {

struct RecipeContext {
    cairo_font_face_t* font = nullptr;  // the game font
};

using DrawFn = void (*)(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
/// Natural size of a picture whose manifest entry gives none; null for recipes that need a size.
using SizeFn = void (*)(const RecipeParams& p, const RecipeContext& ctx, int& w, int& h);

struct Recipe {
    const char* name;
    DrawFn draw;
    SizeFn naturalSize;
};

/// The recipe called `name`, or null.
const Recipe* findRecipe(const std::string& name);
std::vector<std::string> recipeNames();

/// Draws one picture into a new ARGB surface (the caller destroys it). On failure answers null and fills
/// `error` with a message naming the picture.
cairo_surface_t* renderPicture(const FrameSpec& frame, const RecipeContext& ctx, std::string& error);

// Game pieces (RecipesGame.cpp).
void drawBubble(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawFruit(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawMonster(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawCloud(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawSpark(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawCreature(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawCharacter(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawBackdrop(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawSign(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawGate(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

// Interface pieces (RecipesUi.cpp).
void drawButton(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawPanel(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawGauge(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawBadge(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawNumber(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawTextFrame(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void textFrameSize(const RecipeParams& p, const RecipeContext& ctx, int& w, int& h);
void drawTransparent(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawSolid(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawChecker(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

// Colour-blind marks and the focus ring (RecipesAccess.cpp).
void drawMarkedBubble(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawFocusRing(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

// Effects: light and motion, no outline (RecipesEffects.cpp).
void drawBurst(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawRing(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawSoftDot(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawSpotlight(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawRays(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

// Rewards (RecipesRewards.cpp).
void drawLevelBadge(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

// Full-screen scenery and the logo (RecipesScenery.cpp).
void drawScenery(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawLogo(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

// Icons (RecipesIcons.cpp).
void drawIcon(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

// The bonus-stage roulette (RecipesBonus.cpp).
void drawRoulette(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawRouletteGlow(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawRoulettePointer(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);
void drawStick(cairo_t* cr, double w, double h, const RecipeParams& p, const RecipeContext& ctx);

}  // namespace artgen
