#pragma once
// Roman numerals for model and technology levels on the unit and technology
// screens.

#include <string>

// 1 gives "I", 4 "IV", 9 "IX", 40 "XL"; zero and negative numbers the empty
// text. Numbers from 90 repeat "L" (90 is "LXL"), as the screens have always
// shown them.
std::string ToRomanNumerals(int n);
