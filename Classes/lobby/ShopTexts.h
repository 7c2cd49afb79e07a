// Texts of the game data used as formats. They come from the server, so they are never handed to printf:
// only the first "%s" takes the argument and "%%" reads as "%"; anything else stays as written.
#pragma once

#include <string>

namespace shop_texts {

std::string formatWithOne(const std::string& format, const std::string& argument);

}  // namespace shop_texts
