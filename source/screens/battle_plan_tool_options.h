#pragma once
// The options of the battle plan drawing tools, read from the tool settings
// file: colours (the plan palette) and the map-object types of arrows,
// borders and icons. Each option knows its place in its tool's list and the
// text key of its tooltip.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <string>

class CBattlePlanToolOption : public CPersistent
{
public:
    // Reads name and type; any other key is passed over without a report.
    bool ReadMember(CReader& reader, int token) override;
    // 0 colours, 1 arrows, 2 borders, 3 icons.
    virtual int GetToolKind() const = 0;

    int GetIndex() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetType() const { return m_Type; }

protected:
    bool ReadName(CReader& reader, int token);

private:
    int m_Index = 0;
    std::string m_Name;
    std::string m_Type;
};

class CBattlePlanToolColorOption : public CBattlePlanToolOption
{
public:
    // name, red, green, blue (decimals: 1.0 is full intensity); a type is
    // passed over.
    bool ReadMember(CReader& reader, int token) override;
    int GetToolKind() const override { return 0; }

    CFixedPoint GetRed() const { return m_Red; }
    CFixedPoint GetGreen() const { return m_Green; }
    CFixedPoint GetBlue() const { return m_Blue; }

private:
    CFixedPoint m_Red;
    CFixedPoint m_Green;
    CFixedPoint m_Blue;
};

class CBattlePlanToolArrowOption : public CBattlePlanToolOption
{
public:
    int GetToolKind() const override { return 1; }
};

class CBattlePlanToolBorderOption : public CBattlePlanToolOption
{
public:
    int GetToolKind() const override { return 2; }
};

class CBattlePlanToolIconsOption : public CBattlePlanToolOption
{
public:
    int GetToolKind() const override { return 3; }
};
