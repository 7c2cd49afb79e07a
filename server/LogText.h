// Text from a request, made safe for one log line: printable ASCII stays, a backslash is doubled, and
// every other byte (line breaks, controls, spaces, bytes past ASCII) becomes \n, \r, \t or \xHH,
// so a field can never start a line of its own or pose as the next field. Long fields are cut and marked with
// "...".
#pragma once

#include <cstddef>
#include <string>

namespace devserver {

/// `text` escaped for the log, at most `maxBytes` of it before escaping; "-" when empty.
std::string logField(const std::string& text, size_t maxBytes);
/// A sentence for the log (a reason the server gives), in double quotes: spaces stay, a quote or a
/// backslash is escaped with a backslash, and every other byte is escaped as in logField.
std::string logQuoted(const std::string& text, size_t maxBytes);

}  // namespace devserver
