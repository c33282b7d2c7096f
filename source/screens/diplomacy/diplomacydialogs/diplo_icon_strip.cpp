// The strip of waiting proposals and its icons.

#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"

#include "application/element_tooltips.h"
#include "application/orv_idler.h"
#include "diplomacy/trade_action.h"
#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "rules/date_text.h"
#include "screens/battle_plan_entry.h"
#include "screens/diplomacy/diplomacydialogs/answer_dialog_makers.h"
#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"

#include <array>
#include <cmath>

namespace
{
constexpr float DIMMED = 0.1f;
constexpr float SHOWN = 1.0f;
// The icon dims for one tenth of every half second.
constexpr int TENTHS_A_BLINK = 5;
constexpr int TRADE_TYPE = AnswerDialogs::TRADE;

// GetTooltip reads this with the type less one, so the order must follow the type numbers: type 3
// reads entry 2, ICON_TRADE. A key too few would leave a null pointer at the end.
constexpr std::array<const char*, AnswerDialogs::LAST_STRIP_TYPE> TYPE_KEYS = {
    "ICON_PEACE",      "ICON_ALLIANCE",      "ICON_TRADE",      "ICON_ASKMIL",   "ICON_OFFACC",
    "ICON_CALLALLY",   "ICON_NAP",           "INVITEFACTIONTITLE", "ICON_EXPEDITION", "ICON_LICENCE",
    "ALLOWDEBTTITLE",  "ICON_LEND_LEASE",    "ICON_LEND_LEASE_OFFER"};

const COrvDate& Today()
{
    return CCurrentGameState::Get().GetDate();
}

COrvDate HoursAfter(const COrvDate& date, int hours)
{
    COrvDate later = date;
    later.AddHours(hours);
    return later;
}

// A missing interface, or a name that is no position type, gives the point 0, 0.
SGuiPoint PositionOf(const CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    if (type == nullptr)
        return {};
    return {static_cast<std::int16_t>(type->GetPosition().m_X), static_cast<std::int16_t>(type->GetPosition().m_Y)};
}

void SetOpacity(CGuiObject* element, float alpha)
{
    if (auto* button = dynamic_cast<CLabelledButton*>(element))
        if (CGraphicalObject* object = button->GetDrawingObject())
            object->SetAlpha(alpha);
}

std::string TradeTooltip(const CDiplomacyDialog& dialog)
{
    const auto* trade = dynamic_cast<const CTradeAction*>(&dialog.GetAction());
    if (trade == nullptr)
        return {};
    return ElementTooltips::Render("TRADE_TOOL_REQDESC",
                                   {{"COUNTRY", trade->GetActor().GetName()},
                                    {"FROM", CTradeAction::DescribeTradeGoods(trade->GetRoute().GetTradeFrom())},
                                    {"TO", CTradeAction::DescribeTradeGoods(trade->GetRoute().GetTradeTo())}});
}
} // namespace

// The blink and expiry dates are both counted from the arrival date, which is the current date at
// construction and not the proposal's own. Members are initialised in the order of their
// declaration, so the arrival date must stay declared before the two that use it.
CDiploIcon::CDiploIcon(int type, CDiplomacyDialog* dialog, CDiploIconStrip& strip, const CCountryTag& actor)
    : m_Dialog(dialog), m_Type(type), m_Actor(actor), m_Strip(&strip), m_ArrivalDate(Today()),
      m_BlinkDate(HoursAfter(m_ArrivalDate, BLINK_HOURS)), m_ExpiryDate(HoursAfter(m_ArrivalDate, EXPIRY_HOURS)),
      m_ClickGlue(this)
{
    m_ClickGlue.m_OnClick = &CDiploIcon::OnClick;
    m_ClickGlue.m_OnRightClicked = &CDiploIcon::OnRightClick;
    CGui* gui = strip.GetGui();
    // Without a window the icon still holds its dialog and still expires; it is merely skipped in
    // the layout.
    m_Window = gui != nullptr ? gui->CreateWindowIn(WINDOW_TYPE, strip.GetRoot()) : nullptr;
    if (m_Window != nullptr)
    {
        if (CGuiObject* button = FindButton())
        {
            ShowButtonFrame(button, type);
            if (auto* observable = dynamic_cast<CButton*>(button))
                observable->AddObserver(&m_ClickGlue);
        }
        SetElementText(*m_Window, FLAG, "@" + actor.ToString());
        // Hidden until Relayout finds room for it, so an icon that does not fit stays out of
        // sight.
        m_Window->Hide();
        m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    }
    if (m_Dialog != nullptr)
        m_Dialog->Hide();
}

CDiploIcon::~CDiploIcon()
{
    if (m_Window == nullptr)
        return;
    // The glue is a member and dies with the icon, so it must leave the button's observers before
    // that. A killed button is left alone.
    if (auto* button = dynamic_cast<CButton*>(FindButton()); button != nullptr && !button->IsKilled())
        button->RemoveObserver(&m_ClickGlue);
    m_Window->Destroy();
}

CGuiObject* CDiploIcon::FindButton() const
{
    return m_Window != nullptr ? m_Window->FindButton(BUTTON) : nullptr;
}

// The null test is needed because a lookup that finds nothing also gives null, and a null element
// would then match it.
bool CDiploIcon::Owns(const CGuiObject* element) const
{
    return element != nullptr && m_Window != nullptr &&
           (element == FindButton() || element == m_Window->FindElement(FLAG) ||
            element == m_Window->FindInstantTextBox(FLAG));
}

bool CDiploIcon::Update(double elapsed)
{
    if (m_Done)
        return false;
    const std::int32_t now = Today().GetHours();
    // Both bounds are exclusive. An icon that arrived at hour 1000 blinks from 1121 to 1167, waits
    // through 1168 and declines at 1169. An icon without a slot does not blink.
    if (m_Placed && now > m_BlinkDate.GetHours() && now < m_ExpiryDate.GetHours())
    {
        // At 2.03 seconds the count is 20, a multiple of five, so the icon is dimmed; at 2.1
        // seconds it is 21 and the icon is shown in full.
        const auto tenths = static_cast<long long>(std::floor(elapsed * 10.0));
        SetOpacity(FindButton(), tenths % TENTHS_A_BLINK == 0 ? DIMMED : SHOWN);
        return true;
    }
    // Only the icon's own clock is tested here, not the dialog's IsActive. This applies to icons
    // without a slot as well.
    if (now > m_ExpiryDate.GetHours())
    {
        if (m_Dialog != nullptr)
            m_Dialog->Decline();
        return false;
    }
    return true;
}

void CDiploIcon::OnClick()
{
    if (m_Dialog == nullptr)
        return;
    m_Dialog->Show();
    m_Dialog->BringToFront();
    // Releasing ends the icon's ownership, so the dialog outlives the icon. The pointer is null
    // from here on, which is why the calls on it come first and why a second click does nothing.
    m_Strip->GetShell().AddUpdateable(m_Dialog.release());
    m_Done = true;
}

void CDiploIcon::OnRightClick(CButton*)
{
    if (m_Dialog != nullptr)
        m_Dialog->Decline();
    // The icon is only marked here. The strip erases it in its next Update, so it is not destroyed
    // inside its own button's callback.
    m_Done = true;
}

CDiploIconStrip::CDiploIconStrip(COrvIdler& shell, CWindow* window, C3dObjectGroup* root, double startTime)
    : m_Shell(&shell), m_Window(window), m_Root(root), m_StartTime(startTime)
{
}

CDiploIconStrip::~CDiploIconStrip()
{
    Clear();
}

CGui* CDiploIconStrip::GetGui() const
{
    return m_Shell->GetGui();
}

// The icon must be in the list before Relayout, which gives it a slot if there is room.
void CDiploIconStrip::AddProposal(CDiplomacyDialog* dialog, int type, const CCountryTag& actor)
{
    m_Icons.push_back(std::make_unique<CDiploIcon>(type, dialog, *this, actor));
    Relayout();
    if (dialog != nullptr)
        dialog->PlayOfferSound();
}

int CDiploIconStrip::GetOffsetX() const
{
    return PositionOf(GetGui(), OFFSET_POSITION).m_X;
}

template <class F>
void CDiploIconStrip::ForEachFitting(F visit) const
{
    if (m_Window == nullptr)
        return;
    const int offset = GetOffsetX();
    const int width = m_Window->GetSize().m_X;
    int used = 0;
    int slot = 0;
    for (const std::unique_ptr<CDiploIcon>& icon : m_Icons)
    {
        if (icon->GetWindow() == nullptr)
            continue;
        const int step = icon->GetWindow()->GetSize().m_X + offset;
        // Tests where the icon begins, not where it ends, so the last one may reach past the edge.
        // With a width of 100 and a step of 40, icons start at 0, 40 and 80, and a fourth at 120
        // is left out.
        if (used <= width)
            visit(*icon, slot++, step);
        used += step;
    }
}

void CDiploIconStrip::PlaceIcon(CDiploIcon& icon, int slot, int step) const
{
    const SGuiPoint origin = m_Window->GetLayoutPosition();
    // Slot times step agrees with the running width in ForEachFitting only while the icons are
    // equally wide. The strip's window is read unchecked, as ForEachFitting makes no visit without
    // it.
    icon.GetWindow()->SetPosition({static_cast<std::int16_t>(origin.m_X + step * slot), origin.m_Y});
    icon.GetWindow()->BringToFront();
}

void CDiploIconStrip::Relayout()
{
    if (m_Window == nullptr)
        return;
    // The strip names its icons by slot; the icons' windows stay the icons'.
    m_Window->ForgetAddedElements();
    ForEachFitting([this](CDiploIcon& icon, int slot, int step) {
        PlaceIcon(icon, slot, step);
        m_Window->AddWindow(ICON_NAME_PREFIX + std::to_string(slot), icon.GetWindow());
        icon.GetWindow()->Show();
        icon.SetPlaced(true);
    });
}

void CDiploIconStrip::Update(double time)
{
    const double elapsed = time - m_StartTime;
    // The strip is moved before its icons, because PlaceIcon reads the window's position.
    if (m_Window != nullptr)
        m_Window->SetPositionByOrientation(PositionOf(GetGui(), START_POSITION));
    ForEachFitting([this](CDiploIcon& icon, int slot, int step) { PlaceIcon(icon, slot, step); });
    bool removed = false;
    for (auto icon = m_Icons.begin(); icon != m_Icons.end();)
    {
        // Each icon is updated, with or without a slot. Erasing one destroys its window and any
        // dialog it still holds.
        if ((*icon)->Update(elapsed))
        {
            ++icon;
            continue;
        }
        icon = m_Icons.erase(icon);
        removed = true;
    }
    // Closes the gaps, renames the icons by their new slots and shows those that now fit. It also
    // drops the names that still point to erased icons' windows.
    if (removed)
        Relayout();
}

STooltip CDiploIconStrip::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    for (const std::unique_ptr<CDiploIcon>& icon : m_Icons)
    {
        if (!icon->Owns(element))
            continue;
        const int type = icon->GetType();
        // Keeps the lookup in TYPE_KEYS within its bounds; a type outside the strip's range gets
        // an empty tooltip.
        if (type < AnswerDialogs::FIRST_STRIP_TYPE || type > AnswerDialogs::LAST_STRIP_TYPE)
            return tooltip;
        tooltip.m_Texts[0] = ElementTooltips::Render(
            "DIPLOICON_TIP", {{"TYPE", ElementTooltips::Render(TYPE_KEYS[static_cast<std::size_t>(type - 1)])},
                              {"NATION", icon->GetActor().GetName()},
                              {"DATE", ToLongText(icon->GetExpiryDate())}});
        // The dialog is null once a left click has handed it on, while the icon may remain until
        // the next Update.
        if (type == TRADE_TYPE && icon->GetDialog() != nullptr)
            tooltip.m_Texts[1] = TradeTooltip(*icon->GetDialog());
        return tooltip;
    }
    return tooltip;
}

void CDiploIconStrip::Clear()
{
    // The names go first, while the icons' windows still exist. The destructor comes through here
    // too, so a strip window that was given must still be alive then.
    if (m_Window != nullptr)
        m_Window->ForgetAddedElements();
    m_Icons.clear();
}
