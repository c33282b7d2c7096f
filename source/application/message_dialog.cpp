// The message popup: its construction, its buttons, the standard layout and
// the cascade that both layouts end with.

#include "application/message_dialog.h"

#include "application/message_setting_window.h"
#include "application/orv_idler.h"
#include "stagedsetup/staged_setup_manager.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/position_type.h"
#include "gui/sprite_button.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// Turns one message into a popup whose height follows its text. The constructor picks a layout by
// the message type's popup style. The standard layout fills in the texts, stacks lines, combat
// details, frame and buttons by handing a running foot from step to step, then wires the buttons
// and places the window. That order matters, because heights come from the filled text boxes and
// the cascade needs the finished window size. Choice and settings clicks come back through two
// observer glues held as members, which the destructor takes off the buttons again.
constexpr const char* WHITE = "\xA7W";
// The literal is split because a hex escape takes in every hex digit that follows, and b is one. W
// is not, so the line above can stay whole.
constexpr const char* BLUE = "\xA7" "b";

// The detail values of a combat message and the text boxes they go to.
constexpr std::array<std::pair<const char*, const char*>, 4> COMBAT_DETAILS = {{
    {"ATTDETAIL", CMessageDialog::DETAIL_LEFT_1},
    {"DEFDETAIL", CMessageDialog::DETAIL_RIGHT_1},
    {"ATTTOTAL", CMessageDialog::DETAIL_LEFT_2},
    {"DEFTOTAL", CMessageDialog::DETAIL_RIGHT_2},
}};

std::string RecolourFirst(std::string text)
{
    // Both codes are two bytes long, so the replacement keeps the text's length. A text without
    // the white code comes back unchanged.
    const std::size_t at = text.find(WHITE);
    if (at != std::string::npos)
        text.replace(at, 2, BLUE);
    return text;
}

std::string RecolourAll(std::string text)
{
    // The search goes on two bytes after each match, past the code just written, so the loop moves
    // forward until no white code is left.
    for (std::size_t at = text.find(WHITE); at != std::string::npos; at = text.find(WHITE, at + 2))
        text.replace(at, 2, BLUE);
    return text;
}

// A text with the message's values as its parameters.
CLocalisedText MessageText(const std::string& key, const CMessage& message)
{
    CLocalisedText text(key);
    message.AddTextParameters(text);
    return text;
}

std::string Render(const CLocalisedText& text) { return text.Format(GetCurrentTextFormat()); }

// A box that is missing or has no drawing object counts as 0 high, so the layout sums need no
// checks of their own.
int HeightOf(const CGuiTextBox* box)
{
    if (box == nullptr || box->GetDrawingObject() == nullptr)
        return 0;
    return box->GetDrawingObject()->GetSize().m_Height;
}

// Only y changes; x stays at the box's layout position. A null box is ignored, so callers can pass
// the result of a lookup straight in.
void MoveTextDown(CGuiTextBox* box, int y)
{
    if (box != nullptr)
        box->SetPosition({box->GetLayoutPosition().m_X, static_cast<std::int16_t>(y)});
}

} // namespace

CMessageDialog::CMessageDialog(const CMessage& message, COrvIdler* shell, CGui& gui, FMessageCallback callback,
                               const char* windowType)
    : COrvDialog(shell, gui, windowType != nullptr ? windowType : ""), m_Message(message), m_ActionGlue(this),
      m_SettingsGlue(this), m_Callback(std::move(callback))
{
    m_ActionGlue.m_OnClick = &CMessageDialog::OnAgree;
    m_SettingsGlue.m_OnRightClicked = &CMessageDialog::OnSettings;
    // The layouts use the window and the type without checking them, so both must exist before the
    // switch below. Without them the popup keeps its message but has no wired buttons.
    if (GetWindow() == nullptr || m_Message.GetType() == nullptr)
        return;
    switch (m_Message.GetType()->GetPopupStyle())
    {
    case CMessageType::POPUP_STYLE_STANDARD: Layout(); break;
    case CMessageType::POPUP_STYLE_ELECTION: LayoutMessagePopup(); break;
    default: break;
    }
    GetWindow()->SetName(GROUP_NAME);
}

bool CMessageDialog::PausesTheGame() const
{
    return m_Message.GetType() != nullptr && m_Message.GetType()->IsPausePopup();
}

bool CMessageDialog::HasTheSubjectOf(const CMessageDialog& other) const
{
    // Types are compared by pointer, so two messages match only when they share the same type
    // object. The order of the two countries counts too.
    const CMessage& theirs = other.GetMessage();
    return m_Message.GetType() == theirs.GetType() && m_Message.GetCountry() == theirs.GetCountry() &&
           m_Message.GetSecondCountry() == theirs.GetSecondCountry() &&
           m_Message.GetProvince() == theirs.GetProvince();
}

CMessageDialog::~CMessageDialog()
{
    COrvDialogGui* window = GetWindow();
    if (window == nullptr)
        return;
    // The glues are members and die with this object, so no button may still hold them afterwards.
    // The set of buttons here must stay the same as in AddSettingsHandler.
    if (CGuiObject* frame = FindFrameButton())
        if (auto* button = dynamic_cast<CButton*>(frame))
            button->RemoveObserver(&m_SettingsGlue);
    for (const char* name : {AGREE_BUTTON, DECLINE_BUTTON, CENTRE_OK})
        if (auto* button = dynamic_cast<CButton*>(window->FindButton(name)))
            button->RemoveObserver(&m_SettingsGlue);
    // Set only when WireButtons has hung the action glue on a button; otherwise there is nothing
    // to take off.
    if (m_ActionButton != nullptr)
        m_ActionButton->RemoveObserver(&m_ActionGlue);
    if (m_CloseButton != nullptr)
        m_CloseButton->RemoveObserver(&GetDeclineObserver());
}

bool CMessageDialog::IsShown() const { return !CStagedSetupManager::GetInstance().IsActive(); }

void CMessageDialog::OnAgree()
{
    m_Message.SetDeclined(false);
    // An empty callback closes the popup at once. A callback that returns true keeps it open.
    if (!m_Callback || !m_Callback(m_Message))
        Close();
}

void CMessageDialog::OnSettings(CButton*)
{
    if (GetIdler() == nullptr || GetGui() == nullptr || m_Message.GetType() == nullptr)
        return;
    GetIdler()->AddUpdateable(new CMessageSettingWindow(GetIdler(), *GetGui(), SETTINGS_WINDOW, *m_Message.GetType()));
}

int CMessageDialog::GetElectionSlice(int thousandths)
{
    // Shares below 1000 are raised to 1000, so the smallest slice is 1. With the rounding below,
    // 2500 gives 2, 2501 gives 3 and 3500 gives 4.
    const int share = std::max(thousandths, 1000);
    const int whole = share / 1000;
    const int rest = share % 1000;
    return rest > 500 || (rest == 500 && whole % 2 != 0) ? whole + 1 : whole;
}

int CMessageDialog::FitOnScreen(int start, int extent, int screen)
{
    if (start + extent <= screen)
        return start;
    // A start of 900 with an extent of 300 on a screen of 1024 gives 724; an extent of 1200 gives
    // 0. A start that already fits is returned as it is, even when negative.
    return std::max(0, screen - extent);
}

CPoint<int> CMessageDialog::FindPosition(const CGui* gui, const char* name)
{
    // The cast also turns a type of another kind into null, so a wrong kind and a missing name
    // both end as the default point.
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition() : CPoint<int>{};
}

CGuiObject* CMessageDialog::FindFrameButton() const
{
    return GetWindow() != nullptr ? GetWindow()->GetBackground() : nullptr;
}

void CMessageDialog::AddSettingsHandler()
{
    // The frame is the window's background and takes right clicks as well as the three buttons. A
    // button the window lacks casts to null and is skipped.
    if (auto* frame = dynamic_cast<CButton*>(FindFrameButton()))
        frame->AddObserver(&m_SettingsGlue);
    for (const char* name : {AGREE_BUTTON, DECLINE_BUTTON, CENTRE_OK})
        if (auto* button = dynamic_cast<CButton*>(GetWindow()->FindButton(name)))
            button->AddObserver(&m_SettingsGlue);
}

void CMessageDialog::Layout()
{
    COrvDialogGui& window = *GetWindow();
    // The type's name is the stem of the text keys: it is followed by _HEADER, by _1 to _6 for the
    // lines and by _BTN1 to _BTN3 for the buttons.
    const std::string typeName = m_Message.GetType()->GetName();
    AddSettingsHandler();

    CLocalisedText header = MessageText(typeName + "_HEADER", m_Message);
    SetElementText(window, HEADER, RecolourFirst(Render(header)));
    for (int i = 1; i <= LINE_COUNT; ++i)
    {
        const std::string line = std::to_string(i);
        SetElementText(window, LINE_PREFIX + line, RecolourAll(Render(MessageText(typeName + "_" + line, m_Message))));
    }
    // Only values whose key is in the combat table reach a box here; the others serve just as text
    // parameters.
    for (const auto& [key, value] : m_Message.GetTextValues())
        for (const auto& [detailKey, box] : COMBAT_DETAILS)
            if (key == detailKey)
                SetElementText(window, box, RecolourFirst(value));

    const CGuiTextBox* headerBox = window.FindTextBox(HEADER);
    int y = headerBox != nullptr ? headerBox->GetLayoutPosition().m_Y + HeightOf(headerBox) : 0;
    y = PlaceLines(y);
    y = PlaceCombatDetails(y);
    const CPoint<int> bottom = FindPosition(GetGui(), BOTTOM_BUTTON_POSITION);
    const CPoint<int> distance = FindPosition(GetGui(), LINE_DISTANCE);
    // The distance type does two jobs: its y is the gap between lines, its x the gap between the
    // text and the buttons. With a text foot of 200, a bottom y of 50 and a distance x of 12, the
    // frame ends at 262 and the buttons start at 212.
    const int frameBottom = y + bottom.m_Y + distance.m_X;
    PlaceFrameAndButtons(frameBottom, frameBottom - bottom.m_Y);
    WireButtons(typeName);
    ShowShields();
    Cascade(CMessageHandler::GetInstance());
    BringToFront();
}

int CMessageDialog::PlaceLines(int top) const
{
    const int distance = FindPosition(GetGui(), LINE_DISTANCE).m_Y;
    const int secondDistance = FindPosition(GetGui(), SECOND_LINE_DISTANCE).m_Y;
    int y = top;
    for (int i = 1; i <= LINE_COUNT; ++i)
    {
        CGuiTextBox* line = GetWindow()->FindTextBox(LINE_PREFIX + std::to_string(i));
        if (line == nullptr || line->GetShownText().empty())
            continue;
        y += i == 2 ? secondDistance : distance;
        MoveTextDown(line, y);
        y += HeightOf(line);
    }
    return y;
}

int CMessageDialog::PlaceCombatDetails(int top) const
{
    COrvDialogGui& window = *GetWindow();
    if (CIcon* divider = window.FindIcon(DIVIDER))
        divider->SetLayoutPosition({divider->GetLayoutPosition().m_X, static_cast<std::int16_t>(top)});
    CGuiTextBox* left1 = window.FindTextBox(DETAIL_LEFT_1);
    // A window without the first left box has no combat details, so the foot passes through
    // unchanged.
    if (left1 == nullptr)
        return top;
    CGuiTextBox* right1 = window.FindTextBox(DETAIL_RIGHT_1);
    CGuiTextBox* left2 = window.FindTextBox(DETAIL_LEFT_2);
    CGuiTextBox* right2 = window.FindTextBox(DETAIL_RIGHT_2);
    // The right column sets the height of both rows. From a top of 200 with right boxes 30 and 45
    // high, the second row starts at 230 and the new foot is 275.
    const int firstHeight = HeightOf(right1);
    MoveTextDown(left1, top);
    MoveTextDown(right1, top);
    MoveTextDown(left2, top + firstHeight);
    MoveTextDown(right2, top + firstHeight);
    return top + firstHeight + HeightOf(right2);
}

void CMessageDialog::PlaceFrameAndButtons(int frameBottom, int buttonTop) const
{
    COrvDialogGui& window = *GetWindow();
    // The frame keeps its top at the window's and reaches down to its new
    // foot, so that the window is as high as what it shows.
    if (CSpriteButton* frame = window.GetBackground())
        window.SetSize({frame->GetObjectExtent().m_X, static_cast<std::int16_t>(frameBottom)});
    for (const char* name : {CENTRE_OK, AGREE_BUTTON, DECLINE_BUTTON})
        MoveButtonToTop(window.FindButton(name), buttonTop);
}

void CMessageDialog::WireButtons(const std::string& typeName)
{
    COrvDialogGui& window = *GetWindow();
    CGuiObject* centre = window.FindButton(CENTRE_OK);
    CGuiObject* agree = window.FindButton(AGREE_BUTTON);
    CGuiObject* decline = window.FindButton(DECLINE_BUTTON);
    if (m_Message.GetType()->HasOption())
    {
        SetElementShown(centre, false);
        SetButtonLabel(agree, GetLocalisedText(typeName + "_BTN2"));
        SetButtonLabel(decline, GetLocalisedText(typeName + "_BTN3"));
        SetElementShown(agree, true);
        SetElementShown(decline, true);
        auto* declineButton = dynamic_cast<CButton*>(decline);
        if (m_Callback && declineButton != nullptr)
        {
            // The button named DeclineButton is the one that runs the callback. Its decline
            // observer comes off first, so that one click does not trigger both. Without a
            // callback it keeps that observer.
            declineButton->RemoveObserver(&GetDeclineObserver());
            declineButton->AddObserver(&m_ActionGlue);
            m_ActionButton = declineButton;
        }
        return;
    }
    SetElementShown(agree, false);
    SetElementShown(decline, false);
    if (auto* centreButton = dynamic_cast<CButton*>(centre))
    {
        // The single button closes through the same observer as declining. It is remembered so
        // that the destructor can take the observer off.
        centreButton->AddObserver(&GetDeclineObserver());
        m_CloseButton = centreButton;
    }
    SetButtonLabel(centre, GetLocalisedText(typeName + "_BTN1"));
    SetElementShown(centre, true);
}

void CMessageDialog::ShowShields() const
{
    const CCountryTag& first = m_Message.GetCountry();
    const CCountryTag& second = m_Message.GetSecondCountry();
    // A tag with index 0 stands for no country. If only one country is set, it fills both shields;
    // if neither is, the shields are left alone.
    const bool hasFirst = first.GetIndex() != 0;
    const bool hasSecond = second.GetIndex() != 0;
    if (!hasFirst && !hasSecond)
        return;
    GetWindow()->SetLeftShield(hasFirst ? first : second);
    GetWindow()->SetRightShield(hasSecond ? second : first);
}

void CMessageDialog::Cascade(CMessageHandler& handler)
{
    // Each popup takes the next step from the handler, so the third step, for example, moves it 30
    // pixels right and down.
    const int offset = CASCADE_STEP * handler.AdvancePopupCascade();
    COrvDialogGui& window = *GetWindow();
    const SGuiPoint corner = window.GetLayoutPosition();
    const SGuiPoint size = window.GetSize();
    const CGraphics* graphics = GetGui()->GetGraphics();
    const int screenWidth = graphics != nullptr ? graphics->GetScreenWidth() : GetGui()->GetScreenWidth();
    const int screenHeight = graphics != nullptr ? graphics->GetScreenHeight() : GetGui()->GetScreenHeight();
    // The window's position is its screen corner: it keeps no placement
    // offset of its own. The drop is counted in, so that the placed window
    // stays on the screen.
    const int x = FitOnScreen(corner.m_X + offset, size.m_X, screenWidth);
    // With a corner y of 200, an offset of 30 and the drop of 40, the top would be 270. A window
    // 500 high on a screen of 768 then ends at 770, so it moves up to 268.
    const int y = FitOnScreen(corner.m_Y + offset + PLACEMENT_DROP, size.m_Y, screenHeight);
    SetPosition(x, y);
}

STooltip CMessageDialog::GetTooltip(const CGuiObject* element) const
{
    if (GetIdler() == nullptr || GetWindow() == nullptr)
        return STooltip();
    return GetIdler()->GetMessageTooltip(element, m_Message, *GetWindow());
}
