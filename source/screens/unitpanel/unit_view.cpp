// The unit panel of one unit and what it works out from the unit.

#include "screens/unitpanel/unit_view.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "rules/date_text.h"
#include "screens/unitpanel/leader_assignment_panel.h"
#include "screens/unitpanel/subunit_entry.h"
#include "unitcommands/disband_commands.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_owners.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Shows one unit's state in a small window and turns clicks on it into selection changes, an
// assignment panel or a rename command. Free functions work out texts, frames and colours from the
// unit alone, and CUnitView copies their results into named window elements. Construction wires
// the observers, sets what is fixed for the panel's life and ends in a first Update, which later
// refreshes repeat for the parts that change. Observers are registered by address, so the
// destructor takes them off again. Panels of one selection can share a list of marked panels,
// which each leaves when it is destroyed.
constexpr const char* NAME_BOX = "unitname";
constexpr const char* REMOVE_BUTTON = "remove_unit_from_selection_button";
constexpr const char* ONLY_BUTTON = "only_unit_from_selection_button";
constexpr const char* LEADER_BUTTON = "leader_button";
constexpr const char* LEADER_PHOTO = "leader_photo";
// The smallest sub-unit values start above every real one.
constexpr std::int32_t NO_SMALLEST_STRENGTH = 100000000;
constexpr std::int32_t NO_SMALLEST_ORGANISATION = 100000;
// Both limits are in thousandths: 100 is a strength of 0.1 and 1000 an organisation of 1.0.
// GetFitnessText compares with "<", so a sub-unit exactly at a limit still passes.
constexpr std::int32_t LOW_STRENGTH = 100;
constexpr std::int32_t LOW_ORGANISATION = 1000;

// The counter, army and fleet tooltips share this label, so a sub-unit reads the same in all
// three.
std::string SubUnitLabel(const CSubUnit& subUnit)
{
    return "\xA3" + subUnit.GetType().GetKey() + " " + subUnit.GetName();
}

// A missing province or template counts as not sea, so IsLeaderButtonEnabled goes on to its next
// test for a fleet without a location.
bool IsSea(const CProvince* province)
{
    return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

// The activity's step: the first of these that holds.
enum class EActivity
{
    ATTACKING,
    DEFENDING,
    RETREATING,
    DELAYED,
    MOVING,
    READY,
    OTHER
};

// The order is the priority: a unit in combat that also has a path shows as fighting, not moving.
// MOVING is returned only when HasPath held, which GetArrivalText relies on. Icon and tooltip both
// start from this result, so they agree on the activity.
EActivity GetActivity(const CUnit& unit)
{
    if (unit.IsInCombat())
        return GetUnitOwners().IsOnAttackingSide(unit) ? EActivity::ATTACKING : EActivity::DEFENDING;
    if (unit.IsRetreating())
        return EActivity::RETREATING;
    if (unit.GetAttackDelay().GetRaw() > 0)
        return EActivity::DELAYED;
    if (unit.HasPath())
        return EActivity::MOVING;
    return unit.CanMoveNow() ? EActivity::READY : EActivity::OTHER;
}

// One weak sub-unit is enough to name a shortage, since the minimum counts and not the average.
// With strengths of 3000 and 80 the smallest is 80, below 100, and the strength text is returned
// before organisation is looked at. The two minima may come from different sub-units. A unit
// without sub-units keeps the starting values, passes both tests and is judged on mobility alone.
std::string GetFitnessText(const CUnit& unit)
{
    std::int32_t strength = NO_SMALLEST_STRENGTH;
    std::int32_t organisation = NO_SMALLEST_ORGANISATION;
    for (const auto& subUnit : unit.GetSubUnits())
    {
        strength = std::min(strength, subUnit->GetStrength().GetRaw());
        organisation = std::min(organisation, subUnit->GetOrganisation().GetRaw());
    }
    if (strength < LOW_STRENGTH)
        return ElementTooltips::Render("UV_NO_STRENGHT", {{"STR", ThousandthsToString(strength, 1)},
                                                          {"NEED", ThousandthsToString(LOW_STRENGTH, 1)}});
    if (organisation < LOW_ORGANISATION)
        return ElementTooltips::Render("UV_NO_MORALE", {{"ORG", ThousandthsToString(organisation, 1)},
                                                        {"NEED", ThousandthsToString(LOW_ORGANISATION, 1)}});
    return unit.CanMoveNow() ? std::string() : ElementTooltips::Render("UV_NOT_MOBILE");
}

std::string GetDelayText(const CUnit& unit)
{
    const std::int32_t hours = unit.GetAttackDelayHours();
    // A copy of the game date, so adding the hours leaves the game's own clock alone.
    COrvDate ready = CCurrentGameState::Get().GetDate();
    ready.AddHours(hours);
    return ElementTooltips::Render("UW_ATTACK_DELAY", {{"HOURS", std::to_string(hours)}, {"DATE", ToLongText(ready)}});
}

std::string GetArrivalText(const CUnit& unit)
{
    // Taking the front needs a path that is not empty, so call this only for a unit that
    // GetActivity reports as moving. A province that is not found leaves the name blank.
    const CProvince* next = CUnit::FindProvince(unit.GetPath().front());
    return ElementTooltips::Render("ESTIMATE_ARIVAL", {{"DATE", ToLongText(unit.GetArrivalEstimate())},
                                                       {"PROV", next != nullptr ? next->GetName() : std::string()}});
}

// A share in thousandths: -1 without a maximum.
std::int64_t GetShare(std::int64_t current, std::int64_t maximum)
{
    // Multiplying before dividing keeps the fraction in whole numbers: 450 of 600 gives 450000 /
    // 600 = 750, where dividing first would give 0.
    return maximum == 0 ? -1 : current * 1000 / maximum;
}

std::string GetArmyStrengthTooltip(const CUnit& unit)
{
    std::string text = ElementTooltips::Render("UW_TOTAL_STR_IRO", {{"VALUE", FormatMenCount(unit.GetMaxStrength())}});
    for (const auto& subUnit : unit.GetSubUnits())
    {
        const CFixedPoint maximum = subUnit->GetMaxStrength(false, false);
        const std::int64_t current = subUnit->GetStrength().GetRaw();
        // Red below half, yellow below the maximum, else white. With a maximum of 3000 the half is
        // 1500: 1499 is red, 1500 to 2999 yellow and 3000 white. The 64-bit step matters because a
        // raw maximum of 3000000 times 1000 no longer fits 32 bits.
        const char* colour = current < std::int64_t{maximum.GetRaw()} * 1000 / 2000 ? "\xA7R"
                             : current < maximum.GetRaw()                          ? "\xA7Y"
                                                                                   : "\xA7W";
        text += SubUnitLabel(*subUnit) + " - " + colour + subUnit->GetStrengthText() + "\xA7W/" +
                FormatMenCount(maximum) + "\n";
    }
    return text;
}

// Unlike the army's tooltip this one lists damaged sub-units only. Air units get it too, since
// GetStrengthTooltip sends every unit that is not land here.
std::string GetFleetStrengthTooltip(const CUnit& unit)
{
    std::string lines;
    for (const auto& subUnit : unit.GetSubUnits())
    {
        const std::int64_t share =
            GetShare(subUnit->GetStrength().GetRaw(), subUnit->GetMaxStrength(false, false).GetRaw());
        if (share >= 1000)
            continue;
        // A share of 900 to 999 is green, 660 to 899 yellow and anything lower red; 700 of 1000 is
        // therefore yellow.
        const char* colour = share >= 900 ? " \xA7G" : share >= 660 ? " \xA7Y" : " \xA7R";
        lines += SubUnitLabel(*subUnit) + colour + subUnit->GetStrengthText() + "\xA7W\n";
    }
    // Each listed sub-unit adds more than one character, so this is true as soon as one has been
    // listed.
    if (lines.size() > 1)
        return ElementTooltips::Render("UW_FOLLOWING_HURT") + lines;
    return ElementTooltips::Render("UW_ALL_FIT");
}

// GetTypedName puts both the first and the last character to this test.
bool IsNameStart(char character)
{
    return character == '"';
}

// The leader's kind as the icon shows it: the null leader counts as land.
int GetLeaderKindFrame(const CLeader& leader)
{
    const int kind = leader.IsValid() ? leader.GetType() : CLeader::TYPE_LAND;
    // A kind outside the range from TYPE_LAND to TYPE_OTHER shows as TYPE_OTHER, so an unexpected
    // value cannot pick a frame beyond the last kind's. The added 1 turns the kind into a frame
    // number, as Build does with the size code.
    return (kind >= CLeader::TYPE_LAND && kind <= CLeader::TYPE_OTHER ? kind : CLeader::TYPE_OTHER) + 1;
}
} // namespace

// Compares addresses and never looks into a panel.
bool SMarkedUnitPanels::Contains(const CUnitView* panel) const
{
    return std::find(m_Panels.begin(), m_Panels.end(), panel) != m_Panels.end();
}

// The destructor of CUnitView calls this so that the list keeps no pointer to a destroyed panel. A
// panel that was not marked returns early and leaves m_Pending as it is. One erase is enough,
// because OnOnlyThisUnit adds a panel only when it is not yet listed.
void SMarkedUnitPanels::Remove(const CUnitView* panel)
{
    const auto found = std::find(m_Panels.begin(), m_Panels.end(), panel);
    if (found == m_Panels.end())
        return;
    m_Panels.erase(found);
    if (m_Panels.empty())
        m_Pending = false;
}

void SMarkedUnitPanels::Clear()
{
    m_Panels.clear();
    m_Pending = false;
}

namespace unit_view_figures
{
// Callers depend on two things: Build adds 1 to get the frame, and GetPanelTooltip reads 0 as a
// brigade. A new code therefore needs a matching frame, and 0 must keep its meaning.
int GetSizeCode(const CUnit& unit)
{
    switch (unit.GetLevel())
    {
    case LEVEL_THEATRE: return 5;
    case LEVEL_ARMYGROUP: return 4;
    case LEVEL_ARMY: return 3;
    case LEVEL_CORPS: return 2;
    case LEVEL_DIVISION: return unit.GetSubUnitCount() > 1 ? 1 : 0;
    case LEVEL_NAVY: return 1;
    default: return 0;
    }
}

std::string GetStrengthText(const CUnit& unit)
{
    if (!unit.IsLand())
        return std::to_string(unit.GetSubUnitCount());
    const std::string men = FormatMenCount(unit.GetStrength());
    // Doubling the strength avoids the rounding of a halved maximum, and 64 bits keep the doubling
    // from overflowing. With a maximum of 3000, 1499 gives 2998 and is red, while 1500 gives 3000
    // and stays plain. A maximum of 0 is never red.
    return std::int64_t{unit.GetStrength().GetRaw()} * 2 < unit.GetMaxStrength().GetRaw() ? "\xA7R" + men + "\xA7W"
                                                                                          : men;
}

// A delayed unit and one that cannot move share frame 6; only GetActivityText tells them apart.
int GetActivityFrame(const CUnit& unit)
{
    switch (GetActivity(unit))
    {
    case EActivity::ATTACKING: return 4;
    case EActivity::DEFENDING: return 3;
    case EActivity::RETREATING: return 2;
    case EActivity::DELAYED: return 6;
    case EActivity::MOVING: return 5;
    case EActivity::READY: return 1;
    default: return 6;
    }
}

std::string GetActivityText(const CUnit& unit)
{
    switch (GetActivity(unit))
    {
    case EActivity::ATTACKING: return ElementTooltips::Render("UV_ATTACKING");
    case EActivity::DEFENDING: return ElementTooltips::Render("UV_UNDER_ATTACK");
    case EActivity::RETREATING: return ElementTooltips::Render("UV_RETREAT");
    case EActivity::DELAYED: return GetDelayText(unit);
    case EActivity::MOVING: return GetArrivalText(unit);
    // READY comes here as well as OTHER, because a unit that can move may still have a sub-unit
    // below a fitness limit.
    default: return GetFitnessText(unit);
    }
}

// The unit's own state is tested first, then its place: a fleet at sea is refused, as is any unit
// in a province controlled by an enemy of the player. Without a location or a player there is no
// enemy to test for, and the button stays enabled.
bool IsLeaderButtonEnabled(const CUnit& unit, const CCountry* player)
{
    if (unit.GetExpeditionaryOwner().IsValid() || unit.IsRetreating() || unit.IsInCombat() || unit.IsCarried())
        return false;
    const CProvince* location = unit.GetLocation();
    if (unit.IsNaval() && IsSea(location))
        return false;
    return location == nullptr || player == nullptr || !player->IsEnemy(location->GetController());
}

std::string GetStrengthTooltip(const CUnit& unit)
{
    return unit.IsLand() ? GetArmyStrengthTooltip(unit) : GetFleetStrengthTooltip(unit);
}

std::string GetCounterTooltip(const CUnit& unit)
{
    std::string text;
    for (const auto& subUnit : unit.GetSubUnits())
        text += SubUnitLabel(*subUnit) + "\n";
    return text;
}

std::string GetStrengthBarTooltip(const CUnit& unit)
{
    std::int64_t share = GetShare(unit.GetStrength().GetRaw(), unit.GetMaxStrength().GetRaw());
    // A unit without a maximum has no share: its bar and figure stand at 0.
    if (share < 0)
        share = 0;
    // The share is in thousandths of the whole and the text needs thousandths of a percent, hence
    // the 100: 2250 of 3000 gives 750, then 75000, shown as 75.0%. The clamp comes before the cast
    // so that a huge share stops at the largest 32-bit value and does not wrap.
    const auto percent = static_cast<std::int32_t>(std::clamp<std::int64_t>(share * 100, 0, INT32_MAX));
    return ElementTooltips::Render("CURR_COMB_STR") + "\xA7Y" + ThousandthsToString(percent, 1) + "%\xA7W\n";
}

bool IsForbiddenNameCharacter(char character)
{
    // Where char is signed, bytes from 128 up are negative and would count as below 32. The cast
    // keeps accented letters allowed: 0xE9 is compared as 233, not -23.
    return character == '"' || static_cast<unsigned char>(character) < 32;
}
} // namespace unit_view_figures

// The glues hold this panel's address and the buttons hold the glues' addresses, so a panel must
// stay where it was built. The marked list is not owned, may be null, and must outlive the panel
// otherwise.
CUnitView::CUnitView(CUnit& unit, CInGameIdler& shell, bool editableName, SMarkedUnitPanels* marked)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Unit(&unit), m_EditableName(editableName), m_RemoveGlue(this),
      m_OnlyGlue(this), m_LeaderGlue(this), m_PhotoGlue(this), m_Marked(marked)
{
    Build(unit);
}

// Destroying the panel is what sends a typed name. CommitName reads the edit box and the unit, so
// it runs while the window is still there.
CUnitView::~CUnitView()
{
    if (m_Marked != nullptr)
        m_Marked->Remove(this);
    CommitName();
    const std::pair<const char*, CButtonObserver*> glues[] = {
        {REMOVE_BUTTON, &m_RemoveGlue}, {ONLY_BUTTON, &m_OnlyGlue}, {LEADER_BUTTON, &m_LeaderGlue}};
    // The window's elements must drop the glues before these members are destroyed, or a later
    // click would call into a dead object. The photo is an icon and not a button, so it is handled
    // after the loop.
    for (const auto& [name, glue] : glues)
        if (CButton* button = FindButton(name))
            button->RemoveObserver(glue);
    if (CIcon* photo = FindIcon(LEADER_PHOTO))
        photo->RemoveObserver(&m_PhotoGlue);
    if (m_Window != nullptr)
        m_Window->Hide();
    m_LeaderPanel.reset();
}

void CUnitView::Build(CUnit& unit)
{
    if (m_Window == nullptr)
        return;
    m_RemoveGlue.m_OnClick = &CUnitView::OnRemoveFromSelection;
    m_OnlyGlue.m_OnClick = &CUnitView::OnOnlyThisUnit;
    m_LeaderGlue.m_OnClick = &CUnitView::OnLeaderButton;
    m_LeaderGlue.m_OnPress = &CUnitView::OnLeaderPressed;
    // The photo does the same as the leader button: a click opens the leader choice, a press picks
    // the leader up.
    m_PhotoGlue.m_OnClick = &CUnitView::OnLeaderButton;
    m_PhotoGlue.m_OnPress = &CUnitView::OnLeaderPressed;
    if (CButton* button = FindButton(REMOVE_BUTTON))
        button->AddObserver(&m_RemoveGlue);
    if (CButton* button = FindButton(ONLY_BUTTON))
    {
        button->AddObserver(&m_OnlyGlue);
        // Kept before anything moves the button. PlaceOnlyButton works from this position each
        // time, so the shift of a marked panel never adds up.
        m_OnlyHome = button->GetLayoutPosition();
    }
    if (CButton* button = FindButton(LEADER_BUTTON))
        button->AddObserver(&m_LeaderGlue);
    if (CIcon* photo = FindIcon(LEADER_PHOTO))
        photo->AddObserver(&m_PhotoGlue);
    SetFrame("leader_types", GetLeaderKindFrame(unit.GetLeader()));
    if (CEditBox* name = m_Window->FindEditBox(NAME_BOX))
    {
        for (int character = 1; character < 32; ++character)
            name->AddForbiddenCharacter(static_cast<char>(character));
        name->AddForbiddenCharacter('"');
        // Update does not touch the name box, so a refresh cannot overwrite what the player is
        // typing.
        name->SetText(unit.GetName());
        name->UpdateDisplayedText();
        name->SetReadOnly(!m_EditableName);
    }
    const CCountryTag& lender = unit.GetExpeditionaryOwner();
    if (CIcon* flag = FindIcon("exp_force"); flag != nullptr && lender.IsValid())
        flag->SetCountryIndex(lender.GetIndex());
    else
        HideKept("exp_force");
    ShowCounter(unit);
    SetFrame("counter_size", unit_view_figures::GetSizeCode(unit) + 1);
    // Showing comes before the first Update, which returns at once while the panel is not shown
    // and would leave the elements unfilled.
    m_Window->Show();
    CStandardlistboxItem::Show();
    Update();
}

// The sub-unit type is revealed only from local intel level 3. Below that, or without a type, the
// name is the bare prefix: a key of "infantry" gives "GFX_counter_infantry", otherwise
// "GFX_counter_". If no such sprite type exists, the counter keeps the sprite it has.
void CUnitView::ShowCounter(const CUnit& unit)
{
    const CSubUnitDefinition* type = unit.GetFirstSubUnitType();
    const std::string sprite =
        COUNTER_SPRITE_PREFIX + (unit.GetLocalIntelLevel() >= 3 && type != nullptr ? type->GetKey() : std::string());
    CGui* gui = GetShell().GetGui();
    CIcon* counter = FindIcon("counter_type");
    if (counter == nullptr || gui == nullptr || gui->GetGraphics() == nullptr ||
        gui->GetGraphics()->GetTypes().FindSpriteType(sprite) == nullptr)
        return;
    counter->ReplaceSprite(sprite);
    // The activity icon stays drawn over the new counter.
    if (CIcon* activity = FindIcon("unit_activity"))
        m_Window->AttachElement(activity);
}

void CUnitView::Update()
{
    const CUnit* unit = m_Unit.Get();
    if (!IsShown() || unit == nullptr || m_Window == nullptr)
        return;
    PlaceOnlyButton();
    // Build chooses the flag; here it is only taken away once the unit has no expeditionary owner.
    if (!unit->GetExpeditionaryOwner().IsValid())
        HideKept("exp_force");
    SetFrame("unit_activity", unit_view_figures::GetActivityFrame(*unit));
    UpdateLeaderPanel();
    SetElementText("unitstrength", unit_view_figures::GetStrengthText(*unit));
    UpdateLeader(*unit);
    UpdateBars(*unit);
    if (CButton* button = FindButton(LEADER_BUTTON))
    {
        const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
        if (unit_view_figures::IsLeaderButtonEnabled(*unit, player))
        {
            // Enable and Disable are called only when the state really changes, not on every
            // refresh.
            if (button->IsDisabled())
                button->Enable();
        }
        else if (!button->IsDisabled())
            button->Disable();
    }
    SetFrame("leader_types", GetLeaderKindFrame(unit->GetLeader()));
}

void CUnitView::PlaceOnlyButton()
{
    auto* button = dynamic_cast<CLabelledButton*>(FindButton(ONLY_BUTTON));
    if (button == nullptr)
        return;
    SGuiPoint at = m_OnlyHome;
    // With a home position of 100 the marked button stands at 115 and returns to 100 once the mark
    // is gone. The sum is an int, so it is cast back to the 16-bit coordinate.
    if (m_Marked != nullptr && m_Marked->Contains(this))
        at.m_X = static_cast<std::int16_t>(at.m_X + MARKED_SHIFT);
    if (button->GetLayoutPosition().m_X != at.m_X || button->GetLayoutPosition().m_Y != at.m_Y)
        button->SetLayoutPosition(at);
    // With one unit selected there is nothing to narrow, so the button is disabled as well as
    // hidden.
    if (GetShell().GetSelectionCount() == 1)
    {
        if (!button->IsDisabled())
            button->Disable();
        button->Hide();
    }
    else
    {
        if (button->IsDisabled())
            button->Enable();
        button->Show();
    }
}

void CUnitView::UpdateLeaderPanel()
{
    if (m_LeaderPanel == nullptr)
        return;
    m_LeaderPanel->Update();
    // The leader panel is destroyed here, on the first update after its window has gone. Until
    // then the object exists with a hidden window, which is why GetTooltip and ContainsElement
    // test visibility and not just the pointer.
    if (!m_LeaderPanel->IsWindowVisible())
        m_LeaderPanel.reset();
}

void CUnitView::UpdateLeader(const CUnit& unit)
{
    const CLeader& leader = unit.GetLeader();
    if (leader.IsValid())
        SetElementText("unitleader", (unit.HasLeaderOfSufficientRank() ? "" : "\xA7R") + leader.GetName());
    else
        SetElementText("unitleader", ElementTooltips::Render("NO_LEADER"));
    // Only a change of leader rebuilds the portrait. The null leader is an object with its own
    // address, so losing a leader counts as a change too.
    if (&leader != m_PortraitLeader)
        ShowPortrait(leader);
}

void CUnitView::ShowPortrait(const CLeader& leader)
{
    // Noted before the early return, so a panel without a photo or graphics does not try again on
    // every update.
    m_PortraitLeader = &leader;
    CIcon* photo = FindIcon(LEADER_PHOTO);
    CGui* gui = GetShell().GetGui();
    CGraphics* graphics = gui != nullptr ? gui->GetGraphics() : nullptr;
    if (photo == nullptr || graphics == nullptr)
        return;
    const std::string& picture = leader.GetPicture();
    const std::string texture = PORTRAIT_FOLDER + picture + ".tga";
    // The picture is replaced only when its name is plain and its file exists; in all other cases
    // the icon keeps its present object.
    if (CVirtualFileSystem::IsPlainName(picture) && CFile::Exists(texture))
        photo->ReplaceObject(graphics->CreateAnimated2dObject(PORTRAIT_SPRITE, texture, nullptr));
    if (m_Window->IsVisible())
        photo->Show();
}

void CUnitView::UpdateBars(const CUnit& unit)
{
    // The organisation bar sets the sub-units' average against the maximum, the strength bar the
    // unit's total.
    if (CIcon* bar = FindIcon("org_bar"))
        bar->SetValue(static_cast<float>(brigade_figures::GetBarPercentage(unit.GetAverageOrganisation().GetRaw(),
                                                                           unit.GetMaxOrganisation().GetRaw())));
    if (CIcon* bar = FindIcon("str_bar"))
        bar->SetValue(static_cast<float>(
            brigade_figures::GetBarPercentage(unit.GetStrength().GetRaw(), unit.GetMaxStrength().GetRaw())));
}

STooltip CUnitView::GetTooltip(const CGuiObject* element) const
{
    // An open leader panel answers first. If both its texts are empty, the element is looked up
    // among this panel's own.
    if (m_LeaderPanel != nullptr && m_LeaderPanel->IsWindowVisible())
    {
        STooltip tooltip = m_LeaderPanel->GetTooltip(element);
        if (!tooltip.m_Texts[0].empty() || !tooltip.m_Texts[1].empty())
            return tooltip;
    }
    const CUnit* unit = m_Unit.Get();
    return unit != nullptr ? GetPanelTooltip(*unit, element) : STooltip();
}

STooltip CUnitView::GetPanelTooltip(const CUnit& unit, const CGuiObject* element) const
{
    STooltip tooltip;
    // The first text is the immediate one, the second the delayed one. An element that matches no
    // branch below gets an empty tooltip.
    const auto keyed = [&tooltip](const char* text, const char* delayed) {
        tooltip.m_Texts[0] = ElementTooltips::Render(text);
        tooltip.m_Texts[1] = ElementTooltips::Render(delayed);
    };
    if (IsElement(element, "unit_activity"))
        tooltip.m_Texts[0] = unit_view_figures::GetActivityText(unit);
    else if (IsElement(element, REMOVE_BUTTON))
        keyed("DESELECT_UNIT", "DESELECT_UNIT_DRO");
    else if (IsElement(element, ONLY_BUTTON))
        keyed("OSELECT_UNIT", "OSELECT_UNIT_DRO");
    else if (IsElement(element, LEADER_BUTTON))
        keyed("UW_LEADER_BUTTON_IRO", "UW_LEADER_BUTTON_DRO");
    else if (IsElement(element, "leader_types"))
        keyed("xxx", "xxx");
    else if (IsElement(element, NAME_BOX))
        keyed("UW_UNITNAMES_IRO", "UW_UNITNAMES_DRO");
    else if (IsElement(element, "exp_force"))
    {
        const CCountry* lender = unit.GetExpeditionaryOwner().GetCountry();
        tooltip.m_Texts[0] =
            ElementTooltips::Render("UW_XP_FORCE_IRO", {{"COUNTRY", lender != nullptr ? lender->GetName() : ""}});
        tooltip.m_Texts[1] = ElementTooltips::Render("UW_XP_FORCE_DRO");
    }
    else if (IsElement(element, "counter_type"))
        tooltip.m_Texts[0] = unit_view_figures::GetCounterTooltip(unit);
    else if (IsElement(element, "counter_size"))
    {
        // A division of a single sub-unit has size code 0 and is described as a brigade, in step
        // with its counter, and not by its level.
        const bool brigade = unit_view_figures::GetSizeCode(unit) == 0;
        tooltip.m_Texts[0] =
            brigade ? ElementTooltips::Render("UNIT_BRIGADE_NAME") : CUnit::GetLevelName(unit.GetLevel());
        tooltip.m_Texts[1] =
            brigade ? ElementTooltips::Render("UNIT_BRIGADE_DESC") : CUnit::GetLevelDescription(unit.GetLevel());
    }
    else if (IsElement(element, "unitstrength"))
        tooltip.m_Texts[0] = unit_view_figures::GetStrengthTooltip(unit);
    else if (IsElement(element, "unitleader") || IsElement(element, LEADER_PHOTO))
        tooltip.m_Texts[0] = unit.GetLeader().GetTooltip();
    else if (IsElement(element, "org_bar"))
        tooltip.m_Texts[0] = ElementTooltips::Render("CURR_COMB_ORG") + "\xA7Y" +
                             ThousandthsToString(unit.GetAverageOrganisation().GetRaw(), 1) + "\xA7W\n" +
                             unit.GetOrganisationRegainText();
    else if (IsElement(element, "str_bar"))
        tooltip.m_Texts[0] = unit_view_figures::GetStrengthBarTooltip(unit);
    return tooltip;
}

// While the leader panel is visible, its elements count as part of this panel.
bool CUnitView::ContainsElement(const CGuiObject* element) const
{
    if (m_LeaderPanel != nullptr && m_LeaderPanel->IsWindowVisible() && m_LeaderPanel->OwnsElement(element))
        return true;
    return ContainsObject(element);
}

void CUnitView::OnRemoveFromSelection()
{
    // The same call with which OnOnlyThisUnit drops an object from the selection.
    if (CUnit* unit = m_Unit.Get())
        GetShell().RememberSelection(unit);
}

// Shift only switches this panel's mark and leaves the selection for later. Without Shift all
// marks are dropped and the selection is narrowed at once, to this unit or, with Control, to the
// unit and its descendants. Without a marked list Shift has no effect.
void CUnitView::OnOnlyThisUnit()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    if (GetShell().IsShiftKeyDown() && m_Marked != nullptr)
    {
        if (m_Marked->Contains(this))
            m_Marked->Remove(this);
        else
        {
            m_Marked->m_Panels.push_back(this);
            m_Marked->m_Pending = true;
        }
        return;
    }
    if (m_Marked != nullptr)
        m_Marked->Clear();
    std::vector<CUnit*> kept;
    if (GetShell().IsControlKeyDown())
        unit->CollectSelfAndDescendants(kept);
    const CSelection& selection = GetShell().GetSelection();
    // The loop runs over a copy because the call inside may change the selection itself. Without
    // Control the kept list is empty, so the unit needs its own comparison to stay selected.
    for (CSelectable* object : std::vector<CSelectable*>(selection.begin(), selection.end()))
        if (object != unit && std::find(kept.begin(), kept.end(), object) == kept.end())
            GetShell().RememberSelection(object);
    // Descendants that were not selected join now. If a corps, one of its two divisions and a
    // fleet are selected, Control on the corps drops the fleet, keeps the corps and that division,
    // and adds the other.
    for (CUnit* keep : kept)
        if (!keep->IsSelected())
            GetShell().RememberObject(*keep);
}

void CUnitView::OnLeaderButton()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || GetShell().IsUnitPanelLocked())
        return;
    // The old panel goes before the new one is built; assignment alone would construct the second
    // while the first still exists.
    m_LeaderPanel.reset();
    m_LeaderPanel = std::make_unique<CLeaderAssignmentPanel>(*unit, GetShell());
}

void CUnitView::OnLeaderPressed()
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr || GetShell().IsUnitPanelLocked())
        return;
    GetShell().PickUpForOrderOfBattle(&unit->GetLeader());
}

// Null once the unit is gone, so callers must test the result.
CUnit* CUnitView::GetUnit() const
{
    return m_Unit.Get();
}

std::string CUnitView::GetTypedName() const
{
    const CEditBox* box = m_Window != nullptr ? m_Window->FindEditBox(NAME_BOX) : nullptr;
    if (box == nullptr)
        return {};
    std::string text = box->GetText();
    if (!text.empty() && IsNameStart(text.front()))
        text.erase(0, 1);
    // The text is tested for being empty again, since a lone quote has just been erased. At most
    // one quote goes from each end, and quotes inside the name stay.
    if (!text.empty() && IsNameStart(text.back()))
        text.pop_back();
    return text;
}

// The name is the machines' alike: only the command renames the unit.
void CUnitView::CommitName()
{
    CUnit* unit = m_Unit.Get();
    if (!m_EditableName || unit == nullptr || m_Window == nullptr || GetShell().GetSession() == nullptr)
        return;
    const std::string name = GetTypedName();
    // An emptied box keeps the unit's present name, and an unchanged one sends no command.
    if (name.empty() || name == unit->GetName())
        return;
    GetShell().GetSession()->PostCommand(std::make_unique<CRenameUnitCommand>(*unit, name));
}
