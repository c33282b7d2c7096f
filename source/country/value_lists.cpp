// Value lists inside data-script blocks and texts with one parameter.

#include "country/value_lists.h"

#include "map/map_point.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <charconv>
#include <functional>

namespace
{
// Visits the values of the block the reader stands in, up to its "}" or the
// end of the input: raw thousandths in binary input, decimals in text. A
// value that cannot be read is reported and given as 0.
void ReadFixedPointBlock(CReader& reader, const std::function<void(CFixedPoint)>& visit)
{
    // Binary and text input share this loop but not their parsing, so a new value format has to be
    // handled in both branches.
    ReadTokenList(reader, [&reader, &visit](int type, std::string_view text) {
        CFixedPoint value;
        bool read = false;
        if (reader.IsBinary())
        {
            int raw = 0;
            // from_chars leaves raw at 0 when nothing can be read or the number does not fit an
            // int. "1500" gives raw 1500, which is 1.5; "99999999999" is out of range and ends up
            // reported as malformed.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
            read = error == std::errc() && end != text.data();
            value = CFixedPoint::FromRaw(raw);
        }
        else
            read = CToken(text, type).ParseFixedPoint(value);
        // A bad value does not end the block: it is reported, replaced by 0 and still handed to
        // the visitor. The values after it therefore keep their positions, which
        // ReadFixedPointArray depends on.
        if (!read)
        {
            reader.ReportMalformed();
            // Drops whatever a failed parse may have left in value.
            value = CFixedPoint();
        }
        visit(value);
    });
}
} // namespace

// Appends without clearing, so entries already in the vector stay in front of those read.
void ReadFixedPointList(CReader& reader, std::vector<CFixedPoint>& values)
{
    ReadFixedPointBlock(reader, [&values](CFixedPoint value) { values.push_back(value); });
}

// The vector is never resized, so the caller must size it first; an empty one takes nothing. With
// three entries, a block of four values fills all three and drops the fourth, while a block of one
// value changes index 0 only.
void ReadFixedPointArray(CReader& reader, std::vector<CFixedPoint>& values)
{
    std::size_t next = 0;
    ReadFixedPointBlock(reader, [&values, &next](CFixedPoint value) {
        if (next < values.size())
            values[next] = value;
        // Counts dropped values too, and the test above then keeps every later one out of the
        // vector.
        ++next;
    });
}

// Must stay the counterpart of ReadFixedPointBlock: 1.5 goes out as 1500 in binary and as 1.500 in
// text. Changing one side alone would scale values wrongly on reading.
void WriteFixedPointValue(CWriter& writer, CFixedPoint value)
{
    if (writer.IsBinary())
        writer.WriteToken(CToken(std::to_string(value.GetRaw()), TOKEN_NUMBER));
    else
        writer.WriteToken(CToken(value.ToString(), TOKEN_DECIMAL));
}

namespace
{
// key = { v v ... } on one line, the closing brace on its own.
template <class T, class TWrite>
void WriteValueBlock(int key, const std::vector<T>& values, CWriter& writer, TWrite writeValue)
{
    // The key is left out as well, so a reader meets no member at all rather than an empty block.
    if (values.empty())
        return;
    writer.WriteMemberName(key);
    writer.BeginBlock();
    writer.WriteIndent(writer.GetDepth());
    for (const T value : values)
    {
        writeValue(value);
        // Each value is followed by a space, the last one included, so neighbouring numbers never
        // run together into one token.
        writer.WriteToken(TOKEN_SPACE);
    }
    writer.WriteNewline();
    writer.EndBlock();
}
} // namespace

void WriteFixedPointVector(int key, const std::vector<CFixedPoint>& values, CWriter& writer)
{
    WriteValueBlock(key, values, writer, [&writer](CFixedPoint value) { WriteFixedPointValue(writer, value); });
}

// Unlike WriteFixedPointValue this does not branch on the format: the writer is given the raw
// integer in either case, and the token type marks it as a 64-bit value.
void WriteFixedPoint64List(int key, const std::vector<CFixedPoint64>& values, CWriter& writer)
{
    WriteValueBlock(key, values, writer, [&writer](CFixedPoint64 value) {
        writer.WriteToken(CToken(std::to_string(value.GetRaw()), TOKEN_FIXED_POINT64));
    });
}

void WriteStringList(int key, const std::vector<std::string>& texts, CWriter& writer)
{
    if (texts.empty())
        return;
    writer.WriteMemberName(key);
    writer.BeginBlock();
    for (const std::string& text : texts)
    {
        writer.WriteIndent(writer.GetDepth());
        writer.WriteString(text);
    }
    writer.EndBlock();
}

// The texts are joined with nothing between them, so items "A" and "B" give "AB"; separators have
// to be part of the items. m_Value is not used, and an empty list sets an empty parameter.
std::string GetLocalisedTextWithCountries(const std::vector<STextListItem>& items, const std::string& key)
{
    std::string list;
    for (const STextListItem& item : items)
        list += item.m_Text;
    CLocalisedText text(key);
    text.SetParameter("COUNTRIES", list);
    return text.Format(GetCurrentTextFormat());
}

// The parameter's name comes before the text's key. Both are strings, so swapped arguments would
// still compile.
std::string GetLocalisedTextWithIntParameter(const std::string& name, const std::string& key, int value)
{
    CLocalisedText text(key);
    text.SetParameter(name, static_cast<std::int32_t>(value));
    return text.Format(GetCurrentTextFormat());
}
