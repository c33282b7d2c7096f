#pragma once
// CMapPoint: a position on the map as a float pair, read and written as the
// block { x = .. y = .. }. Cities, name texts and buildings are placed by it.

#include "persistence/persistent.h"

#include <functional>
#include <string_view>

class CMapPoint : public CPersistent
{
public:
    CMapPoint() = default;
    CMapPoint(float x, float y) : m_X(x), m_Y(y) {}

    // x and y, each printed with "%f".
    void WriteMembers(CWriter& writer) const override;
    // x and y as decimals; any other key is left to the reader as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }
    void SetX(float x) { m_X = x; }
    void SetY(float y) { m_Y = y; }
    void Set(float x, float y)
    {
        m_X = x;
        m_Y = y;
    }

    bool operator==(const CMapPoint& other) const { return m_X == other.m_X && m_Y == other.m_Y; }

private:
    float m_X = 0.0f;
    float m_Y = 0.0f;
};

// A float coordinate truncated toward zero like a C cast, without the cast's
// undefined behaviour: NaN gives `fallback`, values beyond the int range the
// nearest int. Positions come from data files, so they are never trusted.
int TruncateCoordinate(float value, int fallback = -1);

// Reads a list of bare tokens: takes tokens until the "}" that closes the
// block the reader stands in, or the end of the input, and hands each token's
// type and text to visit. A nested block is reported as malformed and skipped
// whole. The map's id lists and name lists are read this way.
void ReadTokenList(CReader& reader, const std::function<void(int type, std::string_view text)>& visit);

// Moves to the next member of the block the reader stands in: false at the
// block's "}" (taken) or at the end of the input.
bool NextBlockMember(CReader& reader);
// Moves to the next member at the top level of a file: false at the end of
// the input. Stray "}" are taken and logged with the file and the line.
bool NextFileMember(CReader& reader);

// Writes the reader's collected errors to the log in one line with the file
// and the line, as a block read does, and clears them. For readers of lists
// and files that are not read as one block.
void LogCollectedReaderErrors(CReader& reader);
