// The pie-chart type.

#include "graphics/pie_chart_type.h"

#include "gui/pie_chart.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

// Reads one size and hands it to each pie chart made as both width and height.
bool CPieChartType::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_size)
    {
        reader.ReadInt(m_Size);
        return true;
    }
    return CObjectType::ReadMember(reader, token);
}

C2dObject* CPieChartType::CreateObject(CGraphics& graphics)
{
    m_Graphics = &graphics;
    auto* chart = new CPieChart(graphics, 0.0f, this);
    // Width goes in the low 16 bits and height in the high 16: 120 gives 120 + 120 * 65536 =
    // 7864440.
    const std::uint32_t size = static_cast<std::uint16_t>(m_Size);
    chart->SetParameter(static_cast<int>(size | size << 16));
    return chart;
}
