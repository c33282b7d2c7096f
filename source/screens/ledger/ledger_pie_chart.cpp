// The ledger's pie widget and its entry lists.

#include "screens/ledger/ledger_pie_chart.h"

#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/line_object.h"
#include "gui/pie_chart.h"
#include "gui/window.h"
#include "screens/ledger/graphical_table_ledger.h"
#include "screens/ledger/ledger_page_values.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Builds one pie widget from a list of sector entries and keeps its parts together until release.
// The constructor makes the pie and heading, then either a legend or, for an empty list, the
// no-data window, and hands the widget to the GUI. Show and Hide switch the pie, the window and
// the legend, and Show also attaches the legend strokes to the base root. Release lets go of the
// parts and marks the widget killed; from then on Show does nothing.
std::int16_t PieCoordinate(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }

// Out-of-range values stop at the 16-bit limits instead of wrapping: 40000 becomes 32767, where a
// bare cast would give -25536.
SGuiPoint PiePoint(int x, int y) { return {PieCoordinate(x), PieCoordinate(y)}; }
} // namespace

void AddPieEntry(std::vector<SLedgerPieEntry>& entries, const SLedgerPieEntry& entry) { entries.push_back(entry); }

CPieChartLedgerGraphical::CPieChartLedgerGraphical(CGraphics* graphics, const std::vector<SLedgerPieEntry>& entries,
                                                   CGui* gui, TStatisticsLedger* ledger, int width, int height, int x,
                                                   int y)
    : CGuiObject(nullptr, gui), m_Graphics(graphics), m_Ledger(ledger), m_Width(width), m_Height(height), m_X(x),
      m_Y(y)
{
    MakePie();
    MakeHeading();
    if (entries.empty())
        MakeNoDataWindow();
    else
        MakeLegend(entries);
    // From here the GUI owns the widget. Without a GUI it stays with its creator, which
    // ReleasePies checks.
    if (gui != nullptr)
        gui->AddElement(this);
}

CPieChartLedgerGraphical::~CPieChartLedgerGraphical() { ReleaseLegend(); }

// The pie is a circle as high as the area, centred on the origin.
void CPieChartLedgerGraphical::MakePie()
{
    if (m_Graphics == nullptr)
        return;
    m_Pie = dynamic_cast<CPieChart*>(m_Graphics->CreateLedgerWidget(nullptr));
    if (m_Pie == nullptr)
        return;
    // Both measures share one integer, width in the low 16 bits and height in the high 16: 300 by
    // 200 gives 300 + 200 * 65536 = 13107500. The clamp keeps a negative or oversized width from
    // spilling into the height's half.
    const auto width = static_cast<std::uint32_t>(std::clamp(m_Width, 0, 0xFFFF));
    const auto height = static_cast<std::uint32_t>(std::clamp(m_Height, 0, 0xFFFF));
    m_Pie->SetParameter(static_cast<int>(width | height << 16));
    const std::uint32_t radius = height / 2;
    // The radius fills both halves in the same way; a height of 201 gives 100 in each.
    m_Pie->SetRadius(static_cast<int>(radius | radius << 16));
    m_Pie->SetPosition({m_X, m_Y - static_cast<int>(height)});
}

void CPieChartLedgerGraphical::MakeHeading()
{
    CGui* gui = GetGui();
    if (gui == nullptr || (m_Heading = gui->CreateTextBox(HEADING_TYPE)) == nullptr)
        return;
    // Stands until SetHeading replaces it, which BuildPies does right after construction.
    m_Heading->SetText("Test");
    const CPoint<int> offset = FindLedgerPosition(gui, "pie_header_offset", {-70, -170});
    m_Heading->SetPosition(PiePoint(m_X + offset.m_X, m_Y + offset.m_Y));
    m_Heading->Show();
}

void CPieChartLedgerGraphical::MakeLegend(const std::vector<SLedgerPieEntry>& entries)
{
    CGui* gui = GetGui();
    const CPoint<int> text = FindLedgerPosition(gui, "pie_text_offset", {30, -140});
    const CPoint<int> line = FindLedgerPosition(gui, "pie_line_offset", {10, -132});
    const CPoint<int> lineEnd = FindLedgerPosition(gui, "pie_line_offset_two", {15, -132});
    // Legend offsets count from one area width left of the centre: centre 400, width 200 and the
    // fallback text offset 30 put the text at 230.
    const int left = m_X - m_Width;
    std::vector<CPieChart::SEntryValue> sectors;
    int dy = 0;
    for (const SLedgerPieEntry& entry : entries)
    {
        sectors.push_back({entry.m_Value, entry.m_Colour});
        CGuiTextBox* box = gui != nullptr ? gui->CreateTextBox(TEXT_TYPE) : nullptr;
        if (box != nullptr)
        {
            box->SetText(entry.m_Label);
            box->SetPosition(PiePoint(left + text.m_X, m_Y + text.m_Y + dy));
            box->Show();
            m_LegendTexts.push_back(box);
        }
        if (auto* stroke = m_Graphics != nullptr ? dynamic_cast<C2dLineObject*>(m_Graphics->Create2dLineObject(nullptr))
                                                 : nullptr)
        {
            stroke->SetPointCount(2);
            stroke->SetPoint(0, static_cast<float>(left + line.m_X), static_cast<float>(m_Y + line.m_Y + dy));
            stroke->SetPoint(1, static_cast<float>(left + lineEnd.m_X), static_cast<float>(m_Y + lineEnd.m_Y + dy));
            stroke->SetLineColor(entry.m_Colour);
            stroke->SetWidth(STROKE_WIDTH);
            stroke->Hide();
            m_LegendStrokes.push_back(stroke);
        }
        // Rows are spaced by the text boxes' heights: boxes 20 high put the third row 40 lower
        // than the first. An entry without a box adds no height.
        dy += box != nullptr ? box->GetMaxHeight() : 0;
    }
    if (m_Pie != nullptr)
        m_Pie->SetEntries(sectors);
}

void CPieChartLedgerGraphical::MakeNoDataWindow()
{
    if (m_Pie != nullptr)
        m_Pie->SetEntries({});
    CGui* gui = GetGui();
    if (gui == nullptr || (m_NoData = gui->CreateWindow(NO_DATA_WINDOW)) == nullptr)
        return;
    // Only placed here; the window appears with the widget's Show.
    m_NoData->SetPosition(PiePoint(m_X, m_Y));
}

void CPieChartLedgerGraphical::SetHeading(const std::string& text)
{
    // Kept apart from the box, so GetHeading answers even when no box could be made.
    m_HeadingText = text;
    if (m_Heading != nullptr)
        m_Heading->SetText(text);
}

void CPieChartLedgerGraphical::Show()
{
    if (m_Released)
        return;
    m_Visible = true;
    if (m_Pie != nullptr)
        m_Pie->Show();
    if (m_NoData != nullptr)
        m_NoData->Show();
    for (CGuiTextBox* text : m_LegendTexts)
    {
        text->Show();
        text->SetText(text->GetShownText());
    }
    for (C2dLineObject* stroke : m_LegendStrokes)
    {
        stroke->Show();
        if (m_Graphics != nullptr)
        {
            // Show can run again on strokes already attached, as BuildPies does with the first
            // pie, so each is detached before it is attached.
            stroke->Detach();
            stroke->AttachTo(&m_Graphics->GetBaseRoot());
        }
    }
    if (m_Ledger != nullptr)
        m_Ledger->RaiseButtons();
}

void CPieChartLedgerGraphical::Hide()
{
    m_Visible = false;
    if (m_Pie != nullptr)
        m_Pie->Hide();
    if (m_NoData != nullptr)
        m_NoData->Hide();
    for (CGuiTextBox* text : m_LegendTexts)
        text->Hide();
    for (C2dLineObject* stroke : m_LegendStrokes)
        stroke->Hide();
}

// Called by both Release and the destructor; the cleared lists leave the second call nothing to
// free twice.
void CPieChartLedgerGraphical::ReleaseLegend()
{
    for (CGuiTextBox* text : m_LegendTexts)
        text->Kill();
    m_LegendTexts.clear();
    for (C2dLineObject* stroke : m_LegendStrokes)
        if (m_Graphics != nullptr)
            m_Graphics->Delete2dObject(stroke, false);
        else
            delete stroke;
    m_LegendStrokes.clear();
}

void CPieChartLedgerGraphical::Release()
{
    if (m_Released)
        return;
    // Set before the parts go, so a repeated Release or Kill returns at once.
    m_Released = true;
    m_Visible = false;
    if (m_Pie != nullptr && m_Graphics != nullptr)
        m_Graphics->Delete2dObject(m_Pie, false);
    m_Pie = nullptr;
    ReleaseLegend();
    if (m_Heading != nullptr)
        m_Heading->Kill();
    m_Heading = nullptr;
    if (m_NoData != nullptr)
    {
        m_NoData->Hide();
        m_NoData->Destroy();
    }
    m_NoData = nullptr;
    m_Killed = true;
}
