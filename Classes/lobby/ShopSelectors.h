// The numbered names of the shops' layouts: item nodes "mItem1", "mItem2", ... and their buttons
// "onBtnItem1", "onBtnItem2", ...; positions are 0-based in the code and 1-based in the names.
#pragma once

#include <string>

namespace shop_selectors {

/// The name `format` (one %d) gives the 0-based `position`.
std::string memberName(const char* format, int position);
/// The 0-based position whose name under `format` is `name`, among `count` places; -1 when none.
int itemPosition(const std::string& name, const char* format, int count);

}  // namespace shop_selectors
