// Texts of the game data used as formats. They come from the server, so they are never handed to printf:
// only the first "%s" takes the argument and "%%" reads as "%"; anything else stays as written.
#pragma once

#include <string>
#include <vector>

namespace shop_texts {

std::string formatWithOne(const std::string& format, const std::string& argument);
/// The same for integers: each "%d" takes the next number (a "%d" past the last stays as written).
std::string formatWithInts(const std::string& format, const std::vector<int>& numbers);

/// A store price as the player reads it in the currency the store reported: the store peer's
/// "<amount> <currency code>" ("1.99 USD", "1200 KRW") becomes "$1.99" or "₩1,200"; a currency without a
/// sign of its own stays as reported, and `fallback` (the game data's price) stands in while the store
/// has reported nothing.
std::string shownStorePrice(const std::string& reported, const std::string& fallback);

}  // namespace shop_texts
