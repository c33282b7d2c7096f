#pragma once
// A two-dimensional point, copied by value; CPoint<int> for map positions and
// sizes, CPoint<CFixedPoint> for positions the scripts see. In the data-script
// language a point is the block { x = .. y = .. }.

class CFixedPoint;
class CReader;
class CWriter;

template <class T>
struct CPoint
{
    T m_X{};
    T m_Y{};

    CPoint() = default;
    CPoint(const T& x, const T& y) : m_X(x), m_Y(y) {}

    bool operator==(const CPoint& other) const { return m_X == other.m_X && m_Y == other.m_Y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
};

// The current member's block { x = .. y = .. }; keys out of order are reported
// as malformed and the numbers still taken in the order read.
bool ReadPoint(CReader& reader, CPoint<int>& point);
bool ReadPoint(CReader& reader, CPoint<float>& point);
bool ReadPoint(CReader& reader, CPoint<CFixedPoint>& point);
// key={ x=.. y=.. } followed by one more newline, as the writer's other point members.
void WritePoint(CWriter& writer, int key, const CPoint<int>& point);
void WritePoint(CWriter& writer, int key, const CPoint<CFixedPoint>& point);
