// Roman numerals of levels.

#include "map/roman_numerals.h"

// Builds the numeral from left to right, appending the largest piece that still fits and
// subtracting it until nothing is left: 44 gives "XL", then "IV".
std::string ToRomanNumerals(int n)
{
    std::string text;
    while (n > 0)
    {
        if (n >= 50)
        {
            text += "L";
            n -= 50;
        }
        else if (n >= 40)
        {
            text += "XL";
            n -= 40;
        }
        else if (n >= 10)
        {
            text += "X";
            n -= 10;
        }
        else if (n == 9)
        {
            text += "IX";
            // Nothing remains after "IX", so the loop ends without lowering n.
            break;
        }
        else if (n >= 5)
        {
            text += "V";
            n -= 5;
        }
        else if (n == 4)
        {
            text += "IV";
            break;
        }
        else
        {
            text += "I";
            n -= 1;
        }
    }
    return text;
}
