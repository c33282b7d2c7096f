// Points as data-script blocks.

#include "persistence/point.h"

#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

// Reads and writes a point as an x and y block: the overloads pick the reader's or writer's
// conversion by the type of the coordinates.
bool ReadPoint(CReader& reader, CPoint<int>& point)
{
    return reader.ReadPoint(point.m_X, point.m_Y);
}

bool ReadPoint(CReader& reader, CPoint<float>& point)
{
    return reader.ReadPointFloat(point.m_X, point.m_Y);
}

bool ReadPoint(CReader& reader, CPoint<CFixedPoint>& point)
{
    return reader.ReadPointFixed(point.m_X, point.m_Y);
}

void WritePoint(CWriter& writer, int key, const CPoint<int>& point)
{
    writer.WriteMemberName(key);
    writer.BeginBlock();
    // x must come before y, because the reader matches the block against a fixed order of tokens.
    writer.WriteInt(TOKEN_x, point.m_X);
    writer.WriteInt(TOKEN_y, point.m_Y);
    writer.EndBlock();
    writer.WriteNewline();
}

void WritePoint(CWriter& writer, int key, const CPoint<CFixedPoint>& point)
{
    writer.WritePointFixed(key, point.m_X, point.m_Y);
}
