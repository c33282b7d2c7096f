#pragma once
// CPieChartLedgerGraphical: one pie of the ledger's pie pages: the drawn
// pie of coloured sectors, a heading above it, a legend of one text and one
// short colour stroke per sector hanging to the left of the pie's centre,
// and the "no data" window in the pie's place when there is nothing to
// show. Positions are screen pixels; the origin is the pie's centre. The GUI
// owns the widget once built: Release, never delete.

#include "core/color.h"
#include "gui/gui_object.h"

#include <string>
#include <vector>

class C2dLineObject;
class CGraphics;
class CGuiTextBox;
class CPieChart;
class CWindow;
class TStatisticsLedger;

struct SLedgerPieEntry
{
    SLedgerPieEntry(const CColor& colour, std::string label, int value)
        : m_Colour(colour), m_Label(std::move(label)), m_Value(value)
    {
    }

    CColor m_Colour;
    std::string m_Label;
    // Hundredths of the turn; 0 or less draws no sector.
    int m_Value = 0;
};

void AddPieEntry(std::vector<SLedgerPieEntry>& entries, const SLedgerPieEntry& entry);

class CPieChartLedgerGraphical : public CGuiObject
{
public:
    static constexpr const char* HEADING_TYPE = "pie_heading";
    static constexpr const char* TEXT_TYPE = "pie_text";
    static constexpr const char* NO_DATA_WINDOW = "no_pie_data_window";
    static constexpr float STROKE_WIDTH = 10.0f;

    CPieChartLedgerGraphical(CGraphics* graphics, const std::vector<SLedgerPieEntry>& entries, CGui* gui,
                             TStatisticsLedger* ledger, int width, int height, int x, int y);
    ~CPieChartLedgerGraphical() override;
    CPieChartLedgerGraphical(const CPieChartLedgerGraphical&) = delete;
    CPieChartLedgerGraphical& operator=(const CPieChartLedgerGraphical&) = delete;

    void SetHeading(const std::string& text);
    void Show() override;
    void Hide() override;
    void Kill() override { Release(); }
    // Takes every part off the screen; the GUI deletes the widget after.
    void Release();
    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}

    const std::string& GetHeading() const { return m_HeadingText; }
    CGuiTextBox* GetHeadingBox() const { return m_Heading; }
    const std::vector<CGuiTextBox*>& GetLegendTexts() const { return m_LegendTexts; }
    const std::vector<C2dLineObject*>& GetLegendStrokes() const { return m_LegendStrokes; }
    CPieChart* GetPie() const { return m_Pie; }
    CWindow* GetNoDataWindow() const { return m_NoData; }
    bool IsReleased() const { return m_Released; }

private:
    void MakePie();
    void MakeHeading();
    void MakeLegend(const std::vector<SLedgerPieEntry>& entries);
    void MakeNoDataWindow();
    void ReleaseLegend();

    CGraphics* m_Graphics;
    TStatisticsLedger* m_Ledger;
    int m_Width;
    int m_Height;
    int m_X;
    int m_Y;
    CPieChart* m_Pie = nullptr;
    CGuiTextBox* m_Heading = nullptr;
    std::string m_HeadingText;
    std::vector<CGuiTextBox*> m_LegendTexts;
    std::vector<C2dLineObject*> m_LegendStrokes;
    CWindow* m_NoData = nullptr;
    bool m_Released = false;
};
