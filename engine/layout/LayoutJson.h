// A direct JSON-to-Value parser for layout documents: JSON with the liberties eng::parseJson also takes
// for hand-written files (// and /* */ comments, trailing commas, raw tabs and line breaks inside strings,
// a byte-order mark), one root value, nesting up to 256 deep. Such documents give the same Value tree as
// eng::parseJson; malformed numbers and broken escapes are refused. It builds the tree in one pass,
// without an intermediate jsoncpp tree, because reading a screen's layout sits on the frame that opens
// the screen. Never throws.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace eng {
namespace layout_json {

/// Parses `text` into `out`. On failure answers false, leaves `out` null and puts a one-line fault with
/// the line and column into `error`.
bool parse(const std::string& text, Value& out, std::string* error = nullptr);

}  // namespace layout_json
}  // namespace eng
