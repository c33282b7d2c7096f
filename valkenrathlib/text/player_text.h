#pragma once
// Text that another player wrote (chat lines, user names): it reaches the
// renderer without the engine's escape bytes, so that a peer can neither
// colour nor fake a line nor make the font draw icons and flags of its
// choosing.

#include <string>
#include <string_view>

// The text without colour codes (0xA7 and the byte after it), icon marks
// (0xA3) and control bytes (newlines included). Nothing else is touched: a
// "$NAME$" marker stays literal text, since chat is shown as it is and never
// runs through the text substitution.
std::string CleanPlayerText(std::string_view text);
