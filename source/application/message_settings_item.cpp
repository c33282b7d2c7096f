// The rows of the in-game menu's message settings.

#include "application/message_settings_item.h"

#include "gui/check_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "messagehandler/message_type.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"

#include <string_view>

namespace
{
// Binds check boxes to a message type's settings through one table, which filling, writing back,
// ownership and tooltips all loop over. Each row hangs a single observer on its boxes, and a
// change on one of them copies the state of them all into the type at once, with no OK step. The
// box state is the negated setting in both directions. The observer comes off once, either in
// DestroyWindow or in the destructor.
struct SBox
{
    const char* m_Name;
    const char* m_TooltipKey;
    bool (CMessageType::*m_Get)() const;
    void (CMessageType::*m_Set)(bool);
};

// Getter and setter in an entry must belong to the same setting, since the box is filled through
// one and stored through the other.
constexpr SBox BOXES[] = {
    {CMessageSettingsItem::LOG_BOX, "MESSAGE_IS_LOG", &CMessageType::IsLogged, &CMessageType::SetLogged},
    {CMessageSettingsItem::POPUP_BOX, "MESSAGE_IS_POPUP", &CMessageType::IsPopup, &CMessageType::SetPopup},
    {CMessageSettingsItem::MAP_BOX, "MESSAGE_IS_ONMAP", &CMessageType::IsOnMap, &CMessageType::SetOnMap},
    {CMessageSettingsItem::PAUSE_BOX, "MESSAGE_IS_PAUSE", &CMessageType::IsPausePopup, &CMessageType::SetPausePopup},
};
} // namespace

CMessageSettingsItem::CMessageSettingsItem(CGui* gui, C3dObjectGroup* parent, CMessageType& type)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_Type(type), m_Glue(this)
{
    m_Glue.m_OnChanged = &CMessageSettingsItem::OnBoxChanged;
    // m_Attached stays false here, so Detach later does nothing.
    if (m_Window == nullptr)
        return;
    for (const SBox& box : BOXES)
        if (CCheckBox* element = FindBox(box.m_Name))
        {
            element->AddObserver(&m_Glue);
            // The observer is already attached, hence the silent calls: a change reported now
            // would store boxes that are not filled yet. A logged type gets an unchecked log box,
            // and OnCheckBoxChanged turns unchecked back into SetLogged(true).
            if ((m_Type.*box.m_Get)())
                element->ResetSilently();
            else
                element->SetCheckedSilently();
        }
    m_Attached = true;
    SetWindowName(ELEMENT_NAME);
    m_Window->SetTooltipScope(ELEMENT_NAME);
}

CMessageSettingsItem::~CMessageSettingsItem()
{
    Detach();
}

void CMessageSettingsItem::DestroyWindow()
{
    // Must come before the base call, because FindBox needs the window to reach the boxes. The
    // destructor's own Detach then finds m_Attached false and returns.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CMessageSettingsItem::Detach()
{
    if (!m_Attached)
        return;
    for (const SBox& box : BOXES)
        if (CCheckBox* element = FindBox(box.m_Name))
            element->RemoveObserver(&m_Glue);
    m_Attached = false;
}

CCheckBox* CMessageSettingsItem::FindBox(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindCheckBox(name) : nullptr;
}

// All four settings follow the four boxes, whichever changed.
void CMessageSettingsItem::OnCheckBoxChanged()
{
    // A box the window lacks is skipped and its setting keeps its value.
    for (const SBox& box : BOXES)
        if (const CCheckBox* element = FindBox(box.m_Name))
            (m_Type.*box.m_Set)(!element->IsChecked());
}

bool CMessageSettingsItem::OwnsCheckBox(const CGuiObject* element) const
{
    // FindBox returns null for a missing box, so a null element would match it without the first
    // test.
    for (const SBox& box : BOXES)
        if (element != nullptr && element == FindBox(box.m_Name))
            return true;
    return false;
}

std::string CMessageSettingsItem::GetCheckBoxTooltip(const CGuiObject* element) const
{
    for (const SBox& box : BOXES)
        if (element != nullptr && element == FindBox(box.m_Name))
        {
            CLocalisedText text(box.m_TooltipKey);
            // The inner text is rendered first and put into the outer one as TRUTH. It follows the
            // type's setting, not the box: an unchecked box with its setting on reads
            // MESSAGE_SETTING_TRUE.
            text.SetParameter("TRUTH", top_bar_figures::RenderText(CLocalisedText(
                                           (m_Type.*box.m_Get)() ? "MESSAGE_SETTING_TRUE" : "MESSAGE_SETTING_FALSE")));
            return top_bar_figures::RenderText(text);
        }
    return std::string();
}

std::string FindMessageSettingsTooltip(const CWindow* settings, const CGuiObject* element)
{
    const CListBox* list = settings != nullptr ? settings->FindListBox("settings") : nullptr;
    if (list == nullptr)
        return std::string();
    // Rows of another class fail the cast and are passed over; the first row owning the element
    // answers.
    for (const CStandardlistboxItem* row : list->GetOptions())
        if (const auto* item = dynamic_cast<const CMessageSettingsItem*>(row); item != nullptr && item->OwnsCheckBox(element))
            return item->GetCheckBoxTooltip(element);
    return std::string();
}
