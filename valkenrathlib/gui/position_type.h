#pragma once
// Position types name a screen position; a layout is a named set of them.
// Their users look them up by name and read the position.

#include "gui/gui_type.h"
#include "gui/gui_type_table.h"
#include "persistence/point.h"

class CPositionType : public CGuiType
{
public:
    bool ReadMember(CReader& reader, int token) override;

    const CPoint<int>& GetPosition() const { return m_Position; }

private:
    CPoint<int> m_Position;
};

class CLayoutType : public CGuiType
{
public:
    bool ReadMember(CReader& reader, int token) override;

    // The position type of that name; of two with one name the later one.
    const CPositionType* FindPosition(std::string_view name) const;
    const CGuiTypeTable& GetPositions() const { return m_Positions; }

private:
    CGuiTypeTable m_Positions;
};
