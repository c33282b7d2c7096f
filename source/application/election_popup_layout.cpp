// The election result's layout of the message popup: its title and
// description, the chart of the vote and the two lists of the government's
// positions.

#include "application/message_dialog.h"

#include "graphics/2d_object.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/pie_chart.h"
#include "gui/sprite_button.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "screens/minister_item.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <vector>

void CMessageDialog::LayoutMessagePopup()
{
    COrvDialogGui& window = *GetWindow();
    const std::string typeName = m_Message.GetType()->GetName();
    AddSettingsHandler();
    CLocalisedText title(typeName + "_HEADER");
    CLocalisedText description(typeName + "_1");
    m_Message.AddTextParameters(title);
    m_Message.AddTextParameters(description);
    if (m_Message.GetPayload())
        FillElectionChart();
    FillMinisterLists();
    SetElementText(window, TITLE, title.Format(GetCurrentTextFormat()));
    SetElementText(window, DESCRIPTION, description.Format(GetCurrentTextFormat()));

    const CPoint<int> bottom = FindPosition(GetGui(), BOTTOM_BUTTON_POSITION);
    const CPoint<int> distance = FindPosition(GetGui(), LINE_DISTANCE);
    // A popup without a frame button keeps its buttons where its type puts them.
    if (window.GetBackground() != nullptr)
    {
        const int frameBottom = bottom.m_Y + distance.m_X;
        PlaceFrameAndButtons(frameBottom, frameBottom - bottom.m_Y + ELECTION_BUTTON_DROP);
    }
    WireButtons(typeName);
    Cascade(CMessageHandler::GetInstance());
    BringToFront();
}

void CMessageDialog::FillElectionChart() const
{
    CIcon* icon = GetWindow()->FindIcon(RESULT_CHART);
    auto* chart = icon != nullptr ? dynamic_cast<CPieChart*>(icon->GetDrawingObject()) : nullptr;
    if (chart == nullptr)
        return;
    chart->FitRadiusToSize();
    const std::vector<CIdeology*>& ideologies = CIdeologyDataBase::GetInstance().GetIdeologies();
    std::vector<CPieChart::SEntryValue> slices;
    if (ideologies.size() >= 2)
        for (std::size_t i = 1; i < ideologies.size(); ++i)
        {
            // A payload shorter than the database reads 0 for what it lacks.
            const int share = m_Message.GetPayload()->GetValueAt(ideologies[i]->GetIndex()).GetRaw();
            slices.push_back({GetElectionSlice(share), ideologies[i]->GetColor()});
        }
    chart->SetEntries(slices);
}

void CMessageDialog::FillMinisterLists() const
{
    CListBox* first = GetWindow()->FindListBox(MINISTER_LIST_1);
    CListBox* second = GetWindow()->FindListBox(MINISTER_LIST_2);
    for (CListBox* list : {first, second})
        if (list != nullptr)
            list->DeleteAllRows();
    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    const int count = positions.GetCount();
    const int half = (count - 1) / 2;
    std::vector<CMinisterItem*> rows;
    for (int i = 1; i < count; ++i)
    {
        CListBox* list = i <= half ? first : second;
        if (list == nullptr)
            continue;
        rows.push_back(new CMinisterItem(GetGui(), GetGui()->GetRootGroup(), MINISTER_ROW, GetIdler(), nullptr,
                                         positions.GetGovernmentPositionByIndex(i), nullptr, true));
        list->AddRow(rows.back(), true);
    }
    // Once every row is laid out: a list shows its rows whole again when it
    // lays them out, what a row hides included.
    for (CMinisterItem* row : rows)
        row->Refresh();
}
