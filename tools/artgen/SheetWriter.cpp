/*
 * Draws a sheet's frames first, has the shelf packer place them, then paints them into one ARGB
 * texture and writes the PNG, the JSON plist and the loose copies in that order. The pictures, the
 * packed rects and sheet.frames share one index, so position i means the same frame in all three.
 * A failure ends the work at once and returns false with a message in error.
 */
#include "tools/artgen/SheetWriter.h"

#include <memory>
#include <vector>

#include "tools/artgen/JsonAccess.h"
#include "tools/artgen/OutputFiles.h"
#include "tools/artgen/ShelfPacker.h"

namespace artgen {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

}  // namespace

bool writeSheet(const SheetSpec& sheet, const RecipeContext& ctx, const std::string& outDir, std::string& error) {
    std::vector<Surface> pictures;
    std::vector<PackedRect> sizes;
    for (const FrameSpec& frame : sheet.frames) {
        // Surface takes ownership here, so the early returns below also free the pictures drawn so
        // far.
        Surface picture(renderPicture(frame, ctx, error));
        if (!picture) {
            error = sheet.plist + ": " + error;
            return false;
        }
        // The size comes from the drawn picture; x and y are placeholders until the packer
        // answers.
        sizes.push_back(PackedRect{0, 0, cairo_image_surface_get_width(picture.get()),
                                   cairo_image_surface_get_height(picture.get())});
        pictures.push_back(std::move(picture));
    }
    int texW = 0, texH = 0;
    std::vector<PackedRect> rects = ShelfPacker(kSheetPadding).pack(sizes, texW, texH);
    Surface texture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texW, texH));
    cairo_t* cr = cairo_create(texture.get());
    Json::Value frames(Json::objectValue);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The offset puts the picture's own pixel (0, 0) at the rect's corner, and the rectangle
        // limits the fill to the frame, leaving the padding transparent.
        cairo_set_source_surface(cr, pictures[i].get(), rects[i].x, rects[i].y);
        cairo_rectangle(cr, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
        cairo_fill(cr);
        Json::Value rect(Json::arrayValue);
        rect.append(rects[i].x);
        rect.append(rects[i].y);
        rect.append(rects[i].w);
        rect.append(rects[i].h);
        Json::Value entry(Json::objectValue);
        entry["rect"] = rect;
        // The packer never turns a picture, so this is constant.
        entry["rotated"] = false;
        frames[sheet.frames[i].name] = entry;
    }
    // A cairo context keeps its first error, so one check after the loop covers the drawing. It
    // must be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = sheet.plist + ": " + cairo_status_to_string(status);
        return false;
    }
    if (!writePng(texture.get(), outputPath(outDir, sheet.texture), error)) return false;
    Json::Value doc(Json::objectValue);
    doc["texture"] = sheet.texture;
    doc["frames"] = frames;
    std::string plistPath = outputPath(outDir, sheet.plist);
    if (!ensureParentDir(plistPath, error)) return false;
    if (!writeJsonFile(plistPath, doc)) {
        error = "cannot write " + plistPath;
        return false;
    }
    // Loose copies come from the separate pictures, not the texture, so they carry no padding.
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (sheet.frames[i].loose && !writePng(pictures[i].get(), outputPath(outDir, sheet.frames[i].name), error))
            return false;
    }
    return true;
}

bool writeLooseFile(const FrameSpec& file, const RecipeContext& ctx, const std::string& outDir, std::string& error) {
    Surface picture(renderPicture(file, ctx, error));
    if (!picture) return false;
    return writePng(picture.get(), outputPath(outDir, file.name), error);
}

}  // namespace artgen
