#pragma once
// PieChartType: fixes the square size of the pie-chart widgets it makes.

#include "graphics/object_type.h"

class CPieChartType : public C2dObjectType
{
public:
    explicit CPieChartType(CGraphics* graphics) : m_Graphics(graphics) {}

    bool ReadMember(CReader& reader, int token) override;
    // A pie chart as wide and high as the size.
    C2dObject* CreateObject(CGraphics& graphics) override;

    int GetSize() const { return m_Size; }

private:
    CGraphics* m_Graphics;
    int m_Size = 0;
};
