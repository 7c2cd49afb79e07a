/*
 * Joins output paths and saves cairo surfaces as PNG files, creating missing folders first because
 * cairo does not create them itself.
 */
#include "tools/artgen/OutputFiles.h"

#include <filesystem>
#include <system_error>

namespace artgen {

std::string outputPath(const std::string& root, const std::string& relative) {
    if (root.empty()) return relative;
    // Both "out" and "out/" with "a.png" give "out/a.png".
    return root.back() == '/' ? root + relative : root + "/" + relative;
}

bool ensureParentDir(const std::string& path, std::string& error) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is nothing to create.
    if (parent.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    // Folders that already exist are not an error; the error code overload reports failures
    // without throwing.
    if (ec) {
        error = "cannot create " + parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    if (!ensureParentDir(path, error)) return false;
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace artgen
