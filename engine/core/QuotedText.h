// Outside text (a script word, a command-line value) quoted for a message: short, and with every
// byte that is not printable ASCII escaped, so an error line never carries raw control bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// `text` in double quotes, cut to its first `maxBytes` bytes (then "..." follows the closing
/// quote); a quote or backslash is escaped with a backslash, a tab, newline or carriage return as
/// \t, \n, \r, every other byte below 0x20 or from 0x7F on as \xNN.
std::string Quoted(std::string_view text, std::size_t maxBytes = 40);

}  // namespace engine
