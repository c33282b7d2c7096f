#pragma once
// Plain value lists inside data-script blocks, and texts with one parameter:
// the small reading, writing and rendering steps that country records and
// several definition readers share.

#include "maths/fixed_point.h"

#include <string>
#include <vector>

class CReader;
class CWriter;

// After a member's key and "{": appends every value up to "}" or the end of
// the input. Binary input holds raw thousandths, text input decimals; a value
// that cannot be read is reported as malformed and appended as 0.
void ReadFixedPointList(CReader& reader, std::vector<CFixedPoint>& values);
// The same block stored from index 0 into the existing entries: values beyond
// the size are read and dropped, entries without a value keep theirs.
void ReadFixedPointArray(CReader& reader, std::vector<CFixedPoint>& values);

// One value of a block: raw thousandths as a number in binary, "%d.%03d" in text.
void WriteFixedPointValue(CWriter& writer, CFixedPoint value);
// key = { v v ... } with the closing brace on its own line; nothing at all
// for an empty list.
void WriteFixedPointVector(int key, const std::vector<CFixedPoint>& values, CWriter& writer);
// key = { v v ... }, each 64-bit value with five decimals; nothing at all for
// an empty list.
void WriteFixedPoint64List(int key, const std::vector<CFixedPoint64>& values, CWriter& writer);
// key = { "a" "b" ... }: every text quoted and whole, so that any text reads
// back as it was; nothing at all for an empty list.
void WriteStringList(int key, const std::vector<std::string>& texts, CWriter& writer);

// One item of a list parameter: a text and a number.
struct STextListItem
{
    std::string m_Text;
    int m_Value = 0;
};

// The text of the key with the parameter "COUNTRIES" holding the items'
// texts one after another.
std::string GetLocalisedTextWithCountries(const std::vector<STextListItem>& items, const std::string& key);
// The text of the key with one integer parameter.
std::string GetLocalisedTextWithIntParameter(const std::string& name, const std::string& key, int value);
