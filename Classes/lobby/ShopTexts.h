// Texts of the game data used as formats. They come from the server, so they are never handed to printf:
// only the first "%s" takes the argument and "%%" reads as "%"; anything else stays as written.
#pragma once

#include <string>
#include <vector>

namespace shop_texts {

std::string formatWithOne(const std::string& format, const std::string& argument);
/// The same for integers: each "%d" takes the next number (a "%d" past the last stays as written).
std::string formatWithInts(const std::string& format, const std::vector<int>& numbers);

}  // namespace shop_texts
