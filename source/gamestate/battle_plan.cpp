// The battle plan's records, its members in files, saved games and the
// share command.

#include "gamestate/battle_plan.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace
{
using namespace BattlePlanLimits;

// The value's leading sign and digits as a decimal number, saturated.
std::int64_t ReadPlanDecimal(std::string_view text)
{
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and text without
    // leading digits gives 0.
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        at = 1;
    std::int64_t value = 0;
    // The limit is applied after each digit, so the value is at most INT32_MAX before it is
    // multiplied by ten and cannot overflow 64 bits, however long the text is.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), INT32_MAX);
    return negative ? -value : value;
}

// A slot is a plain whole number; any other text, a block included, is no
// slot at all rather than the next free one.
int ReadPlanSlot(std::string_view text)
{
    int slot = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), slot);
    // The end is compared because from_chars accepts a number followed by other text, such as
    // "3x". A number too large for an int comes back as an error, and "-1" parses but is turned
    // away by the sign test.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || slot < 0)
        return CBattlePlan::BAD_SLOT;
    return slot;
}

// The members of a plan stand in a fixed order: each step takes the next
// member and uses it only when its key is the one expected, so a misplaced
// member is passed over and lost.
class CPlanCursor
{
public:
    explicit CPlanCursor(CReader& reader) : m_Reader(reader) {}

    // False means either that the block has ended or that the member had another key, and in the
    // second case that member is used up. After true the caller must read or skip the value.
    bool Take(int token)
    {
        if (!Fetch())
            return false;
        // Released before the key is compared, so a member that does not match is consumed as
        // well.
        m_Held = false;
        if (m_Reader.GetKey() == token)
            return true;
        m_Reader.SkipValue();
        return false;
    }
    // As Take, for a single value: a block in its place is reported and
    // skipped whole, so that reading stays in step.
    bool TakeScalar(int token)
    {
        if (!Take(token))
            return false;
        // The key matched, but callers go on to read the value as a single text, which a block
        // does not have.
        if (!m_Reader.IsValueBlock())
            return true;
        m_Reader.ReportMalformed(m_Reader.GetKeyText());
        m_Reader.SkipValue();
        return false;
    }
    // As Take, but a member with another key stays for the next step.
    bool TakeIfNext(int token)
    {
        if (!Fetch())
            return false;
        // The member stays held, so the next step sees it again. This suits a member that may be
        // absent, where Take would use up the one after it.
        if (m_Reader.GetKey() != token)
            return false;
        m_Held = false;
        return true;
    }
    // Passes over what is left of the block (the reader then holds its
    // "}"), keeping the slot that a saved game's block ends with.
    int SkipRest()
    {
        // -1 says that the block had no index member, BAD_SLOT that it had one without a usable
        // number. When there are several, the last decides.
        int slot = -1;
        while (Fetch())
        {
            m_Held = false;
            if (m_Reader.GetKey() == TOKEN_index && !m_Reader.IsValueBlock())
                slot = ReadPlanSlot(m_Reader.GetValueText());
            else if (m_Reader.GetKey() == TOKEN_index)
            {
                slot = CBattlePlan::BAD_SLOT;
                m_Reader.SkipValue();
            }
            else
                m_Reader.SkipValue();
        }
        return slot;
    }
    CReader& GetReader() { return m_Reader; }

private:
    // Looks one member ahead: a held member is offered again, otherwise the reader moves on to the
    // next.
    bool Fetch()
    {
        if (m_Held)
            return true;
        if (m_Ended || !m_Reader.NextMemberOfBlock())
        {
            // The end is remembered, so that the reader is not asked for more members once the
            // block has closed.
            m_Ended = true;
            return false;
        }
        m_Held = true;
        return true;
    }

    CReader& m_Reader;
    bool m_Held = false;
    bool m_Ended = false;
};

bool IsPlanTypeName(const std::string& name)
{
    // Names of 1 to 64 characters pass. The ranges below are spelled out, so the answer does not
    // depend on the locale as isalnum would.
    if (name.empty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
}

bool IsPlanColor(int color) { return color >= 0 && color <= MAX_COLOR; }

// A value read from a list: thousandths within the written range.
bool IsWrittenPlanValue(int value)
{
    // MAX_VALUE is in plan units and the lists hold thousandths, hence the factor of 1000. Both
    // bounds are included.
    return value >= -static_cast<int>(MAX_VALUE) * 1000 && value <= static_cast<int>(MAX_VALUE) * 1000;
}

// Reads one member per call through the cursor. An absent member is no error: the call answers
// true and the output stays empty, zero or, for a text, as it was. False means that a limit is
// broken, and the callers then give up the whole plan.
class CPlanReading
{
public:
    explicit CPlanReading(CReader& reader) : m_Cursor(reader) {}

    // Answers false so that a reading method can refuse and return in one statement.
    bool Refuse()
    {
        m_Refused = true;
        return false;
    }
    bool IsRefused() const { return m_Refused; }
    CPlanCursor& Cursor() { return m_Cursor; }

    // The count member: false when it is refused; 0 for no shapes.
    bool ReadCount(int token, int& count)
    {
        count = 0;
        if (!m_Cursor.TakeScalar(token))
            return true;
        const std::int64_t value = ReadPlanDecimal(m_Cursor.GetReader().GetValueText());
        // Checked before the count is used to size a list of shapes. A negative count is then
        // taken as 0 rather than refused.
        if (value > MAX_SHAPES)
            return Refuse();
        count = static_cast<int>(std::max<std::int64_t>(value, 0));
        return true;
    }
    // The integers of a list member, each a checked thousandth when values.
    bool ReadInts(int token, std::vector<int>& values, std::size_t limit, bool thousandths)
    {
        // Cleared even when the member turns out to be absent. ReadPlanLines passes the same
        // vector for each line, and without this a line lacking points would inherit those of the
        // line before.
        values.clear();
        if (!m_Cursor.Take(token))
            return true;
        ReadIntVector(m_Cursor.GetReader(), values);
        if (values.size() > limit)
            return Refuse();
        // A single number out of range refuses the plan. Lists of colours and smoothing indices
        // pass false here, because they are plain integers and are judged per shape later.
        if (thousandths && !std::all_of(values.begin(), values.end(), IsWrittenPlanValue))
            return Refuse();
        return true;
    }
    bool ReadWords(int token, std::vector<std::string>& words, std::size_t limit)
    {
        words.clear();
        if (!m_Cursor.Take(token))
            return true;
        ReadStringVector(m_Cursor.GetReader(), words);
        if (words.size() > limit)
            return Refuse();
        return true;
    }
    bool ReadText(int token, std::string& text, std::size_t maxLength)
    {
        if (!m_Cursor.Take(token))
            return true;
        // Read into a local first, so a refused text leaves the caller's string alone. An absent
        // member leaves it alone too, which ReadMembers relies on to keep the present title.
        std::string value;
        m_Cursor.GetReader().ReadString(value, true);
        if (!IsBattlePlanText(value, maxLength))
            return Refuse();
        text = value;
        return true;
    }

private:
    CPlanCursor m_Cursor;
    bool m_Refused = false;
};

// Shares out a flat list of x and y: numbers 2i and 2i + 1 go to record i. With 1000, 2000, 3500
// and two records, the first gets 1.0 and 2.0, and the second keeps its defaults because 3500 has
// no partner. Numbers beyond the last record are ignored.
template <class TRecord, class FApply>
void ApplyPlanPairs(const std::vector<int>& values, std::vector<TRecord>& records, FApply apply)
{
    for (std::size_t i = 0; i + 1 < values.size() && i / 2 < records.size(); i += 2)
        apply(records[i / 2], BattlePlanIntToValue(values[i]), BattlePlanIntToValue(values[i + 1]));
}

// Hands over the raw integer, since some lists hold thousandths and others do not; the function
// passed in converts where needed. Records beyond the end of the list keep their defaults.
template <class TRecord, class FApply>
void ApplyPlanValues(const std::vector<int>& values, std::vector<TRecord>& records, FApply apply)
{
    for (std::size_t i = 0; i < values.size() && i < records.size(); ++i)
        apply(records[i], values[i]);
}

// Serves arrows and borders, which differ only in the count's token. After the count come points
// and text for each line in turn, then one list per remaining property covering all lines.
bool ReadPlanLines(CPlanReading& reading, int countToken, std::vector<SBattlePlanArrowData>& lines)
{
    int count = 0;
    if (!reading.ReadCount(countToken, count))
        return false;
    // WritePlanLines writes nothing after a count of 0. Going on would make the cursor use up
    // members of the next section while looking for lists that are not there.
    if (count == 0)
        return true;
    lines.assign(static_cast<std::size_t>(count), SBattlePlanArrowData{});
    std::vector<int> values;
    for (SBattlePlanArrowData& line : lines)
    {
        // The limit counts numbers, not points, and each point takes two. An odd number at the end
        // is dropped by the loop below.
        if (!reading.ReadInts(TOKEN_control_points, values, 2 * MAX_POINTS, true))
            return false;
        for (std::size_t i = 0; i + 1 < values.size(); i += 2)
            line.m_Points.push_back({BattlePlanIntToValue(values[i]), BattlePlanIntToValue(values[i + 1])});
        if (!reading.ReadText(TOKEN_text, line.m_Text, MAX_TEXT))
            return false;
    }
    std::vector<int> translations;
    std::vector<int> smoothing;
    std::vector<std::string> types;
    std::vector<int> colors;
    // Two numbers for each possible shape, as the translations need. The lists with one number per
    // shape share this wider limit, and what they hold beyond the last shape is ignored.
    const std::size_t limit = 2 * static_cast<std::size_t>(MAX_SHAPES);
    // The calls stand in the order of the members in the file, and the first refusal stops the
    // rest. Reordering them would make the cursor pass over members that are there.
    if (!reading.ReadInts(TOKEN_matrix_transforms, translations, limit, true) ||
        !reading.ReadInts(TOKEN_ignore_smoothing, smoothing, limit, false) ||
        !reading.ReadWords(TOKEN_type, types, limit) || !reading.ReadInts(TOKEN_color, colors, limit, false))
        return false;
    ApplyPlanPairs(translations, lines, [](SBattlePlanArrowData& line, float x, float y) {
        line.m_TranslationX = x;
        line.m_TranslationY = y;
    });
    ApplyPlanValues(smoothing, lines, [](SBattlePlanArrowData& line, int value) { line.m_IgnoreSmoothing = value; });
    for (std::size_t i = 0; i < types.size() && i < lines.size(); ++i)
        lines[i].m_Type = types[i];
    ApplyPlanValues(colors, lines, [](SBattlePlanArrowData& line, int value) { line.m_Color = value; });
    return true;
}

// Icons have no members of their own: all their properties stand in lists, and position i of each
// list belongs to icon i.
bool ReadPlanIcons(CPlanReading& reading, std::vector<SBattlePlanIconData>& icons)
{
    int count = 0;
    if (!reading.ReadCount(TOKEN_icons_count, count))
        return false;
    // As for lines, a count of 0 has no lists after it.
    if (count == 0)
        return true;
    icons.assign(static_cast<std::size_t>(count), SBattlePlanIconData{});
    const std::size_t limit = 2 * static_cast<std::size_t>(MAX_SHAPES);
    std::vector<int> positions, translations, colors, rotations;
    std::vector<std::string> types;
    // This order must stay the same as in WritePlanIcons. All lists are read before any is
    // applied, so a refusal leaves the icons with default values.
    if (!reading.ReadInts(TOKEN_positions, positions, limit, true) ||
        !reading.ReadInts(TOKEN_matrix_transforms, translations, limit, true) ||
        !reading.ReadWords(TOKEN_type, types, limit) || !reading.ReadInts(TOKEN_color, colors, limit, false) ||
        !reading.ReadInts(TOKEN_rotation, rotations, limit, true))
        return false;
    ApplyPlanPairs(positions, icons, [](SBattlePlanIconData& icon, float x, float y) {
        icon.m_X = x;
        icon.m_Y = y;
    });
    ApplyPlanPairs(translations, icons, [](SBattlePlanIconData& icon, float x, float y) {
        icon.m_TranslationX = x;
        icon.m_TranslationY = y;
    });
    for (std::size_t i = 0; i < types.size() && i < icons.size(); ++i)
        icons[i].m_Type = types[i];
    ApplyPlanValues(colors, icons, [](SBattlePlanIconData& icon, int value) { icon.m_Color = value; });
    // Rotations are stored as thousandths like positions, so 1500 becomes 1.5; colours above are
    // taken as they are.
    ApplyPlanValues(rotations, icons,
                [](SBattlePlanIconData& icon, int value) { icon.m_Rotation = BattlePlanIntToValue(value); });
    return true;
}

// Unlike icons, texts have single members between their lists: one text member per record stands
// after the translations and before the scales, so the lists are read in two parts.
bool ReadPlanTexts(CPlanReading& reading, std::vector<SBattlePlanTextData>& texts)
{
    int count = 0;
    if (!reading.ReadCount(TOKEN_texts_count, count))
        return false;
    if (count == 0)
        return true;
    texts.assign(static_cast<std::size_t>(count), SBattlePlanTextData{});
    const std::size_t limit = 2 * static_cast<std::size_t>(MAX_SHAPES);
    std::vector<int> positions, translations, sizes, rotations;
    if (!reading.ReadInts(TOKEN_positions, positions, limit, true) ||
        !reading.ReadInts(TOKEN_matrix_transforms, translations, limit, true))
        return false;
    // Takes as many text members as the count says. WritePlanTexts counts only the texts it
    // writes, which keeps the two in step.
    for (SBattlePlanTextData& text : texts)
        if (!reading.ReadText(TOKEN_text, text.m_Text, MAX_TEXT))
            return false;
    if (!reading.ReadInts(TOKEN_scale, sizes, limit, true) || !reading.ReadInts(TOKEN_rotation, rotations, limit, true))
        return false;
    ApplyPlanPairs(positions, texts, [](SBattlePlanTextData& text, float x, float y) {
        text.m_X = x;
        text.m_Y = y;
    });
    ApplyPlanPairs(translations, texts, [](SBattlePlanTextData& text, float x, float y) {
        text.m_TranslationX = x;
        text.m_TranslationY = y;
    });
    ApplyPlanValues(sizes, texts,
                    [](SBattlePlanTextData& text, int value) { text.m_Size = BattlePlanIntToValue(value); });
    ApplyPlanValues(rotations, texts,
                [](SBattlePlanTextData& text, int value) { text.m_Rotation = BattlePlanIntToValue(value); });
    return true;
}

// A shape with an unknown kind of type name or colour, or a line that
// cannot be drawn, is dropped with one log line.
void DropUnusableShapes(std::vector<SBattlePlanArrowData>& lines, CReader& reader)
{
    // A line needs two points to have a segment. Its smoothing index is -1 or the index of one of
    // its points, so with four points -1 to 3 are accepted.
    const auto unusable = [&](const SBattlePlanArrowData& line) {
        if (line.m_Points.size() >= 2 && IsPlanTypeName(line.m_Type) && IsPlanColor(line.m_Color) &&
            line.m_IgnoreSmoothing >= -1 && line.m_IgnoreSmoothing < static_cast<int>(line.m_Points.size()))
            return false;
        LOG(LOG_CATEGORY_ERROR) << "Battle plan in " << reader.GetPath() << " near line " << reader.GetLine()
                                << ": a line of type \"" << line.m_Type << "\" with " << line.m_Points.size()
                                << " points is dropped" << std::endl;
        return true;
    };
    lines.erase(std::remove_if(lines.begin(), lines.end(), unusable), lines.end());
}

// Icons have no points or smoothing index, so the type name and the colour alone decide.
void DropUnusableShapes(std::vector<SBattlePlanIconData>& icons, CReader& reader)
{
    const auto unusable = [&](const SBattlePlanIconData& icon) {
        if (IsPlanTypeName(icon.m_Type) && IsPlanColor(icon.m_Color))
            return false;
        LOG(LOG_CATEGORY_ERROR) << "Battle plan in " << reader.GetPath() << " near line " << reader.GetLine()
                                << ": an icon of type \"" << icon.m_Type << "\" is dropped" << std::endl;
        return true;
    };
    icons.erase(std::remove_if(icons.begin(), icons.end(), unusable), icons.end());
}

// Dropped without a log line, unlike the other shapes. WritePlanTexts leaves out empty texts as
// well.
void DropEmptyPlanTexts(std::vector<SBattlePlanTextData>& texts)
{
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [](const SBattlePlanTextData& text) { return text.m_Text.empty(); }),
                texts.end());
}

// Shapes that the files cannot carry are never written.
bool IsWritableLine(const SBattlePlanArrowData& line)
{
    // The bounds follow the reader: a line with fewer than two points would be dropped there, and
    // one with more than MAX_POINTS would have the whole plan refused.
    return line.m_Points.size() >= 2 && line.m_Points.size() <= static_cast<std::size_t>(MAX_POINTS);
}

void WritePlanCount(CWriter& writer, int token, std::size_t count)
{
    writer.WriteInt(token, static_cast<int>(count));
}

// Writes each value as whole thousandths, 1.5 as 1500, which is the form that ReadInts expects for
// such lists.
void WritePlanValues(CWriter& writer, int token, const std::vector<float>& values)
{
    std::vector<int> written;
    written.reserve(values.size());
    for (const float value : values)
        written.push_back(BattlePlanValueToInt(value));
    // An empty list writes nothing, which a reader would miss: write it whole.
    if (written.empty())
    {
        writer.WriteMemberName(token);
        writer.BeginBlock();
        writer.EndBlock();
        return;
    }
    WriteIntVector(writer, token, written);
}

// Writes the block by hand, with a space after each word to keep neighbouring words apart.
void WritePlanWords(CWriter& writer, int token, const std::vector<std::string>& words)
{
    writer.WriteMemberName(token);
    writer.BeginBlock();
    writer.WriteIndent(writer.GetDepth() - 1);
    for (const std::string& word : words)
    {
        writer.WriteToken(CToken(word, TOKEN_STRING));
        writer.WriteToken(CToken(" ", TOKEN_SPACE));
    }
    writer.EndBlock();
}

std::string WritablePlanText(const std::string& text)
{
    // One text with a quote, a control character or too many bytes would make the reader refuse
    // the entire plan, so such a text is given up and the rest is kept.
    return IsBattlePlanText(text, MAX_TEXT) ? text : std::string();
}

void WritePlanLines(CWriter& writer, int countToken, const std::vector<SBattlePlanArrowData>& all)
{
    // The lines to write are chosen first, because the count and all the lists must describe the
    // same lines in the same order. The pointers stay valid as long as the source list is not
    // changed.
    std::vector<const SBattlePlanArrowData*> lines;
    for (const SBattlePlanArrowData& line : all)
        if (IsWritableLine(line))
            lines.push_back(&line);
    WritePlanCount(writer, countToken, lines.size());
    // Matches the early return in ReadPlanLines, which expects no further members after a count of
    // 0.
    if (lines.empty())
        return;
    std::vector<float> translations;
    std::vector<int> smoothing, colors;
    std::vector<std::string> types;
    for (const SBattlePlanArrowData* line : lines)
    {
        std::vector<float> points;
        for (const SBattlePlanPoint& point : line->m_Points)
        {
            points.push_back(point.x);
            points.push_back(point.y);
        }
        WritePlanValues(writer, TOKEN_control_points, points);
        // Written for each line, even when the text is empty, because the reader asks for a text
        // after each line's points.
        writer.WriteStringMember(TOKEN_text, WritablePlanText(line->m_Text));
        translations.push_back(line->m_TranslationX);
        translations.push_back(line->m_TranslationY);
        // Brought into the range that DropUnusableShapes accepts: with four points, an index of 9
        // becomes 3. Left as it was, the line would be lost on reading.
        smoothing.push_back(std::clamp(line->m_IgnoreSmoothing, -1, static_cast<int>(line->m_Points.size()) - 1));
        types.push_back(IsPlanTypeName(line->m_Type) ? line->m_Type : "none");
        colors.push_back(std::clamp(line->m_Color, 0, MAX_COLOR));
    }
    // These lists come after all the points and texts and in this order, because the reader takes
    // members by position.
    WritePlanValues(writer, TOKEN_matrix_transforms, translations);
    WriteIntVector(writer, TOKEN_ignore_smoothing, smoothing);
    WritePlanWords(writer, TOKEN_type, types);
    WriteIntVector(writer, TOKEN_color, colors);
}

void WritePlanIcons(CWriter& writer, const std::vector<SBattlePlanIconData>& icons)
{
    // Nothing is filtered here: each icon is written, with an unusable type or colour replaced
    // below.
    WritePlanCount(writer, TOKEN_icons_count, icons.size());
    if (icons.empty())
        return;
    std::vector<float> positions, translations, rotations;
    std::vector<std::string> types;
    std::vector<int> colors;
    for (const SBattlePlanIconData& icon : icons)
    {
        positions.insert(positions.end(), {icon.m_X, icon.m_Y});
        translations.insert(translations.end(), {icon.m_TranslationX, icon.m_TranslationY});
        types.push_back(IsPlanTypeName(icon.m_Type) ? icon.m_Type : "none");
        colors.push_back(std::clamp(icon.m_Color, 0, MAX_COLOR));
        rotations.push_back(icon.m_Rotation);
    }
    // The order is that of ReadPlanIcons. A list moved or left out would make the reader pass over
    // the ones after it.
    WritePlanValues(writer, TOKEN_positions, positions);
    WritePlanValues(writer, TOKEN_matrix_transforms, translations);
    WritePlanWords(writer, TOKEN_type, types);
    WriteIntVector(writer, TOKEN_color, colors);
    WritePlanValues(writer, TOKEN_rotation, rotations);
}

void WritePlanTexts(CWriter& writer, const std::vector<SBattlePlanTextData>& all)
{
    // Texts that are empty or cannot be written are left out before counting, so the count matches
    // the text members written below.
    std::vector<const SBattlePlanTextData*> texts;
    for (const SBattlePlanTextData& text : all)
        if (!WritablePlanText(text.m_Text).empty())
            texts.push_back(&text);
    WritePlanCount(writer, TOKEN_texts_count, texts.size());
    if (texts.empty())
        return;
    std::vector<float> positions, translations, sizes, rotations;
    for (const SBattlePlanTextData* text : texts)
    {
        positions.insert(positions.end(), {text->m_X, text->m_Y});
        translations.insert(translations.end(), {text->m_TranslationX, text->m_TranslationY});
        sizes.push_back(text->m_Size);
        rotations.push_back(text->m_Rotation);
    }
    WritePlanValues(writer, TOKEN_positions, positions);
    WritePlanValues(writer, TOKEN_matrix_transforms, translations);
    // The texts stand between the translations and the scales, where ReadPlanTexts looks for them.
    // They need no check here, as the selection above has already made it.
    for (const SBattlePlanTextData* text : texts)
        writer.WriteStringMember(TOKEN_text, text->m_Text);
    WritePlanValues(writer, TOKEN_scale, sizes);
    WritePlanValues(writer, TOKEN_rotation, rotations);
}

// Type, colour and smoothing index are not tested, since WritePlanLines replaces or clamps them.
// Lines with fewer than two points pass too, because writing leaves them out.
bool AreWritableLines(const std::vector<SBattlePlanArrowData>& lines)
{
    return lines.size() <= static_cast<std::size_t>(MAX_SHAPES) &&
           std::all_of(lines.begin(), lines.end(), [](const SBattlePlanArrowData& line) {
               return line.m_Points.size() <= static_cast<std::size_t>(MAX_POINTS) &&
                      IsBattlePlanText(line.m_Text, MAX_TEXT) && IsBattlePlanValue(line.m_TranslationX) &&
                      IsBattlePlanValue(line.m_TranslationY) &&
                      std::all_of(line.m_Points.begin(), line.m_Points.end(), [](const SBattlePlanPoint& point) {
                          return IsBattlePlanValue(point.x) && IsBattlePlanValue(point.y);
                      });
           });
}
} // namespace

void SBattlePlanRecords::Clear()
{
    m_Arrows.clear();
    m_Borders.clear();
    m_Icons.clear();
    m_Texts.clear();
}

// Rounds to the nearest thousandth by adding half of one and taking the floor. 1.5 goes through
// 1500.5 to 1500, and -1.5 through -1499.5 to -1500; cutting off the fraction instead would give
// -1499.
int BattlePlanValueToInt(float value)
{
    // A finite value beyond the range goes to the nearer bound, while an infinity or NaN becomes
    // 0, as clamping cannot give NaN a meaning.
    if (!IsBattlePlanValue(value))
        value = std::isfinite(value) ? std::clamp(value, -MAX_VALUE, MAX_VALUE) : 0.0f;
    // Sum and product are each computed in double and narrowed to float. Close to a half the
    // result depends on these steps, so a simpler expression may write other numbers.
    const auto sum = static_cast<float>(static_cast<double>(value) + static_cast<double>(0.0005f));
    const auto scaled = static_cast<float>(static_cast<double>(sum) * 1000.0);
    return static_cast<int>(std::floor(scaled));
}

float BattlePlanIntToValue(int value) { return static_cast<float>(value) / 1000.0f; }

bool IsBattlePlanValue(float value) { return std::isfinite(value) && std::fabs(value) <= MAX_VALUE; }

bool IsBattlePlanText(const std::string& text, std::size_t maxLength)
{
    // A quote would end the quoted text early in a file, so it is refused along with control
    // characters. The length is counted in bytes, and bytes from 0x80 up are allowed.
    const auto isControl = [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters without this conversion.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    };
    return text.size() <= maxLength && text.find('"') == std::string::npos &&
           std::none_of(text.begin(), text.end(), isControl);
}

// Compares the total length of the segments running left with that of the others, and turns the
// points round when left is longer. For x of 0, 1 and -3 at the same height, 1 stands against 4,
// so the order becomes -3, 1, 0.
bool ReverseIfLeftward(std::vector<SBattlePlanPoint>& points)
{
    // Lines with fewer than three points are never turned, whichever way they run.
    if (points.size() < 3)
        return false;
    double rightward = 0.0;
    double leftward = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const float dx = points[i].x - points[i - 1].x;
        const float dy = points[i].y - points[i - 1].y;
        // The full length is used rather than the width, so a steep segment weighs as much as a
        // flat one of equal length. A vertical segment counts as rightward.
        const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
        (dx >= 0.0f ? rightward : leftward) += length;
    }
    // A tie keeps the order given.
    if (leftward <= rightward)
        return false;
    std::reverse(points.begin(), points.end());
    return true;
}

int LabelStartIndex(int ignoreSmoothing, bool reversed)
{
    // An index of 2 on a line that was not turned gives 7. A turned line does not use its index,
    // which was counted from the other end, and starts at 5 like a line without one. The result is
    // not compared with the number of points.
    return reversed || ignoreSmoothing < 0 ? 5 : ignoreSmoothing + 5;
}

CBattlePlan::CBattlePlan() = default;
CBattlePlan::~CBattlePlan() = default;

std::unique_ptr<CBattlePlan> CBattlePlan::CopyOf(const CBattlePlan& source)
{
    auto copy = std::make_unique<CBattlePlan>();
    // The copy receives plain records even when the source holds shape objects. Its other members,
    // such as the file name and the slot, keep the values of a new plan.
    source.StoreShapes(copy->m_Records);
    copy->m_Title = source.m_Title;
    copy->m_Country = source.m_Country;
    copy->m_Shared = source.m_Shared;
    return copy;
}

// Empties the drawing only: title, country and the shared flag stay.
void CBattlePlan::Clear()
{
    m_Shapes.reset();
    m_Records.Clear();
    m_Changed = true;
}

void CBattlePlan::ReplaceWith(const CBattlePlan& source)
{
    // The source's records are taken before this plan lets go of its own shapes, so replacing a
    // plan with itself keeps its content.
    SBattlePlanRecords records;
    source.StoreShapes(records);
    m_Shapes.reset();
    m_Records = std::move(records);
    // The country is not taken over, unlike in CopyOf.
    m_Title = source.m_Title;
    m_Shared = source.m_Shared;
    // The plan now equals its source and counts as unchanged, where Clear and Read mark it as
    // changed.
    m_Changed = false;
}

bool CBattlePlan::Read(CReader& reader)
{
    // StoreShapes and Write prefer m_Shapes to the records, so old shape objects left here would
    // hide what is read.
    m_Shapes.reset();
    m_Records.Clear();
    const bool read = ReadMembers(reader);
    if (!read)
    {
        // A refusal may come after some sections were filled, and half a plan is not kept. A
        // title, country or shared flag read before it stays.
        m_Records.Clear();
        LOG(LOG_CATEGORY_ERROR) << "Battle plan in " << reader.GetPath() << " near line " << reader.GetLine()
                                << " is refused: a count, text or value past what a plan may hold" << std::endl;
    }
    // Set after a refusal too, since the old drawing is gone in either case.
    m_Changed = true;
    // The plan now has its shapes in memory and no file to load them from; ReadHeader sets the
    // opposite pair.
    m_Live = true;
    m_FileName.clear();
    return read;
}

bool CBattlePlan::ReadMembers(CReader& reader)
{
    CPlanReading reading(reader);
    CPlanCursor& cursor = reading.Cursor();
    // Each way out passes through here, so the reader ends at the block's closing brace and the
    // slot is kept even for a refused plan. The caller can then go on with what follows the block.
    const auto finish = [&](bool result) {
        m_ReadSlot = cursor.SkipRest();
        return result;
    };
    // Starts from the present title, so a block without one leaves it as it is.
    std::string title = m_Title;
    if (!reading.ReadText(TOKEN_title, title, MAX_TITLE))
        return finish(false);
    m_Title = title;
    if (cursor.TakeScalar(TOKEN_country))
        m_Country = CCountryTag::FromText(reader.GetValueText());
    // Visibility is this machine's own choice: read past, never taken.
    if (cursor.TakeIfNext(TOKEN_visibility))
        reader.SkipValue();
    // The sections must be read in the order in which Write puts them, and the first refusal skips
    // the others.
    if (!ReadPlanLines(reading, TOKEN_arrows_count, m_Records.m_Arrows) || !ReadPlanIcons(reading, m_Records.m_Icons) ||
        !ReadPlanTexts(reading, m_Records.m_Texts))
        return finish(false);
    if (cursor.TakeScalar(TOKEN_is_battle_plan_shared))
    {
        const std::string_view value = reader.GetValueText();
        // Ignores the case of the file's value only, so the word passed in must be in lower case.
        // "YES" matches "yes"; any value other than the two words is reported and leaves the flag
        // unchanged.
        const auto equals = [&](std::string_view word) {
            const auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
            return value.size() == word.size() && std::equal(value.begin(), value.end(), word.begin(), same);
        };
        if (equals("yes"))
            m_Shared = true;
        else if (equals("no"))
            m_Shared = false;
        else
            reader.ReportMalformed();
    }
    // Borders come after the shared flag, apart from the other shapes, as in Write.
    if (!ReadPlanLines(reading, TOKEN_borders_count, m_Records.m_Borders))
        return finish(false);
    // Borders share the arrows' record and format but carry no text, so a text found in the file
    // is discarded.
    for (SBattlePlanArrowData& border : m_Records.m_Borders)
        border.m_Text.clear();
    // Dropping waits until all sections are read and their lists applied. Removing a record
    // earlier would shift the ones after it against the positions in those lists.
    DropUnusableShapes(m_Records.m_Arrows, reader);
    DropUnusableShapes(m_Records.m_Borders, reader);
    DropUnusableShapes(m_Records.m_Icons, reader);
    DropEmptyPlanTexts(m_Records.m_Texts);
    return finish(true);
}

void CBattlePlan::Write(CWriter& writer, bool withVisibility) const
{
    // Declared outside the condition because the pointer may refer to it until the end of the
    // method. Without shape objects the plan's own records are written directly, with no copy.
    SBattlePlanRecords own;
    const SBattlePlanRecords* records = &m_Records;
    if (m_Shapes)
    {
        m_Shapes->StoreRecords(own);
        records = &own;
    }
    // A title that the reader would refuse costs the whole plan on reading, so a question mark
    // takes its place.
    writer.WriteStringMember(TOKEN_title, IsBattlePlanText(m_Title, MAX_TITLE) ? m_Title : std::string("?"));
    writer.WriteStringMember(TOKEN_country, m_Country.GetLetters());
    // The value is always true and ReadMembers passes over it.
    if (withVisibility)
        writer.WriteBool(TOKEN_visibility, true);
    WritePlanLines(writer, TOKEN_arrows_count, records->m_Arrows);
    WritePlanIcons(writer, records->m_Icons);
    WritePlanTexts(writer, records->m_Texts);
    writer.WriteBool(TOKEN_is_battle_plan_shared, m_Shared);
    // Works on a copy, since the method is const and the borders' texts have to be emptied before
    // writing.
    SBattlePlanRecords borders;
    borders.m_Borders = records->m_Borders;
    for (SBattlePlanArrowData& border : borders.m_Borders)
        border.m_Text.clear();
    WritePlanLines(writer, TOKEN_borders_count, borders.m_Borders);
}

// Reads just the title and the country, so a plan can be listed without loading its shapes. Both
// must be usable and must be the first two members in that order, or the plan is marked invalid.
void CBattlePlan::ReadHeader(const std::string& path)
{
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        // An empty file has no header and makes the plan invalid without a log line.
        if (reader.Peek() == TOKEN_END_OF_INPUT)
        {
            m_Valid = false;
            return;
        }
        bool titled = false;
        bool countried = false;
        bool member = reader.NextMember();
        if (member && reader.GetKey() == TOKEN_title)
        {
            m_Title = reader.ReadString(true);
            // The title is already stored when it is judged, so an invalid plan may still hold an
            // unusable one.
            titled = !m_Title.empty() && IsBattlePlanText(m_Title, MAX_TITLE);
            member = reader.NextMember();
        }
        if (member && reader.GetKey() == TOKEN_country)
        {
            m_Country = CCountryTag::FromText(reader.GetValueText());
            countried = m_Country.IsValid();
        }
        if (titled && countried)
        {
            // Marks the plan as known by its header alone and keeps the path under which the rest
            // can be read.
            m_Live = false;
            m_FileName = path;
        }
        else
            m_Valid = false;
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to read battle plan header! File exception: " << exception.GetText()
                                << std::endl;
        m_Valid = false;
    }
}

void CBattlePlan::ReadFile(const std::string& path)
{
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        // The answer is not passed on: a refused plan is logged by Read and ends up without
        // shapes. Read also clears the file name that ReadHeader stored.
        Read(reader);
        if (reader.GetErrorCount() > 0)
            LOG(LOG_CATEGORY_ERROR) << "Errors in battle plan " << path << ": " << reader.GetErrorText() << std::endl;
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to read battle plan! File exception: " << exception.GetText() << std::endl;
    }
}

bool CBattlePlan::WriteFile(const std::string& path) const
{
    std::string normalised;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The path must already be in its normal form and end in a plain name. This is tested before
    // any folder is made, so a refused path leaves nothing on disk.
    if (!CVirtualFileSystem::NormalisePath(path, normalised) || normalised != path ||
        !CVirtualFileSystem::IsPlainName(name))
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to write battle plan! \"" << path << "\" is no plain file name"
                                << std::endl;
        return false;
    }
    CVirtualFileSystem::MakeDirectories(path);
    try
    {
        CWriter writer(path);
        // Visibility is left out of files, which is why the reader treats it as optional.
        Write(writer, false);
        // The result is that of closing the file, so a failure reported only then is not taken for
        // success. Closing inside the try block turns an exception there into false as well.
        return writer.Close();
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to write battle plan! File exception: " << exception.GetText() << std::endl;
        return false;
    }
}

namespace
{
std::string ModPrefix(const std::string& modName)
{
    // A mod name that is empty or not plain gives no prefix, and the path then lies in the game's
    // own folders. "example" gives "mod/example/".
    return modName.empty() || !CVirtualFileSystem::IsPlainName(modName) ? std::string() : "mod/" + modName + "/";
}
} // namespace

std::string CBattlePlan::GetSavedPlanFolder(const CCountryTag& country, const std::string& modName)
{
    // With the mod "example" and a country whose text is GER this gives "mod/example/battle
    // plans/GER/". The space in the folder name sets it apart from the one for historical plans.
    return ModPrefix(modName) + "battle plans/" + country.ToString() + "/";
}

std::string CBattlePlan::GetHistoricalPlanFolder(const CCountryTag& country, const std::string& modName)
{
    return ModPrefix(modName) + "battleplans/historical/" + country.ToString() + "/";
}

void CBattlePlan::StoreShapes(SBattlePlanRecords& out) const
{
    // The shape objects decide when there are any; the plain records are used only without them.
    out.Clear();
    if (m_Shapes)
        m_Shapes->StoreRecords(out);
    else
        out = m_Records;
}

// Tells whether the plan keeps to the limits that the reader enforces. It is stricter with icons
// than with lines: an icon's type and colour must be valid here, although writing would replace
// them.
bool CBattlePlan::HasWritableRecords() const
{
    SBattlePlanRecords records;
    StoreShapes(records);
    const auto iconOk = [](const SBattlePlanIconData& icon) {
        return IsBattlePlanValue(icon.m_X) && IsBattlePlanValue(icon.m_Y) && IsBattlePlanValue(icon.m_Rotation) &&
               IsBattlePlanValue(icon.m_TranslationX) && IsBattlePlanValue(icon.m_TranslationY) &&
               IsPlanTypeName(icon.m_Type) && IsPlanColor(icon.m_Color);
    };
    // An empty text passes, as writing simply leaves it out.
    const auto textOk = [](const SBattlePlanTextData& text) {
        return IsBattlePlanText(text.m_Text, MAX_TEXT) && IsBattlePlanValue(text.m_X) &&
               IsBattlePlanValue(text.m_Y) && IsBattlePlanValue(text.m_Size) && IsBattlePlanValue(text.m_Rotation) &&
               IsBattlePlanValue(text.m_TranslationX) && IsBattlePlanValue(text.m_TranslationY);
    };
    // The number of shapes is tested against MAX_SHAPES for each kind, since ReadCount refuses a
    // plan for one count above it.
    return IsBattlePlanText(m_Title, MAX_TITLE) && AreWritableLines(records.m_Arrows) &&
           AreWritableLines(records.m_Borders) &&
           records.m_Icons.size() <= static_cast<std::size_t>(MAX_SHAPES) &&
           records.m_Texts.size() <= static_cast<std::size_t>(MAX_SHAPES) &&
           std::all_of(records.m_Icons.begin(), records.m_Icons.end(), iconOk) &&
           std::all_of(records.m_Texts.begin(), records.m_Texts.end(), textOk);
}

// From here on the shape objects hold the drawing. They must already contain all that the records
// held, because those are cleared; passing null leaves the plan empty. The changed mark is not
// touched.
void CBattlePlan::SetShapes(std::unique_ptr<CBattlePlanShapes> shapes)
{
    m_Shapes = std::move(shapes);
    m_Records.Clear();
}
