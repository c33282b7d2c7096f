// The outliner's raid rows and allied-objective rows.

#include "screens/outliner_objective_members.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "screens/outliner_collection.h"

#include <algorithm>

namespace
{

// Constructors and destructors of both row kinds go through this lookup, so the glue is removed
// from the same button it was added to. Null means no window, no such control, or one that is not
// a button.
CButton* FindStandardButton(const CWindow* window)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(COutLinerMember::STANDARD_BUTTON)) : nullptr;
}

// Picks the objectives received by the player's country or those it set, looked up by its index.
// The result refers to the list held by the game state, so it is fetched anew for each use and not
// kept in a row.
const CAlliedObjectiveList& ObjectiveList(bool requested)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const int player = state.GetLocalTag().GetIndex();
    const CAlliedObjectives& objectives = state.GetAlliedObjectives();
    return requested ? objectives.GetAlliedObjectivesReceived(player) : objectives.GetAlliedObjectivesSet(player);
}

// "§YA§W, §YB§W and §YC§W"; an index outside the country table is left out.
std::string CountryList(const std::vector<int>& indices)
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    // Unknown indices are dropped before any text is built, because the separators depend on the
    // final number of names. Three indices with one unknown read as two names joined by the word
    // for "and".
    std::vector<const CCountry*> countries;
    for (const int index : indices)
        if (const CCountry* country = state.GetCountry(index))
            countries.push_back(country);
    std::string text;
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        // With three names, the second (i = 1) is preceded by a comma, while the third (i = 2)
        // satisfies 2 + 1 == 3 and gets the localised "and".
        if (i > 0)
            text += i + 1 == countries.size() ? " " + ElementTooltips::Render("AND") + " " : ", ";
        text += outliner_colour::YELLOW + countries[i]->GetName() + outliner_colour::WHITE;
    }
    return text;
}

// Goes by who controls the province, not by who owns it. If either country cannot be found the
// answer is false, and the tooltip then speaks of attacking.
bool IsInPlayersFaction(const CProvince& province)
{
    const CCountry* controller = province.GetController().GetCountry();
    const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
    return controller != nullptr && player != nullptr && controller->GetFaction() == player->GetFaction();
}
} // namespace

CBombCombatMember::CBombCombatMember(CInGameIdler& shell, CCombat& raid)
    : COutLinerMember(shell, WINDOW_TYPE), m_Raid(&raid), m_Province(raid.GetLocation()), m_Glue(this)
{
    m_Glue.m_OnClick = &CBombCombatMember::OnClick;
    const int player = CCurrentGameState::Get().GetLocalTag().GetIndex();
    const std::vector<CCountryTag>& attackers = raid.GetAttacker().GetCountries();
    // Fixed at construction; it decides both the row's section and the collection lists it is
    // checked against and recorded in.
    m_PlayerAttacks = std::any_of(attackers.begin(), attackers.end(),
                                  [player](const CCountryTag& tag) { return tag.GetIndex() == player; });
    if (m_Province != nullptr)
        SetText("entry_text", m_Province->GetName());
    if (CButton* button = FindStandardButton(m_Window))
        button->AddObserver(&m_Glue);
}

CBombCombatMember::~CBombCombatMember()
{
    // The button must let go of the glue before the row, which holds it, is destroyed.
    if (CButton* button = FindStandardButton(m_Window))
        button->RemoveObserver(&m_Glue);
}

CCombat* CBombCombatMember::CurrentRaid() const
{
    // The stored pointer is only compared until the province confirms it as its current battle;
    // callers may use the raid only through this result.
    return m_Province != nullptr && m_Province->GetCurrentBattle() == m_Raid ? m_Raid : nullptr;
}

void CBombCombatMember::OnClick()
{
    CCombat* raid = CurrentRaid();
    if (raid == nullptr)
        return;
    CInGameIdler& shell = GetShell();
    // Clearing comes first so that the raid ends up as the new selection.
    shell.ClearSelection();
    shell.AddToSelection(*raid);
    // The province needs no check here, since CurrentRaid returns a raid only when the province is
    // set.
    shell.CentreOnProvince(*m_Province);
}

bool CBombCombatMember::IsStillListed(const COutLinerCollection& collection) const
{
    const CCombat* raid = CurrentRaid();
    // Looks in one list only, the one for the side the player had when the row was made.
    return raid != nullptr &&
           outliner::Contains(m_PlayerAttacks ? collection.m_OurRaids : collection.m_RaidsOnUs, raid);
}

void CBombCombatMember::AddToList(COutLinerCollection& collection) const
{
    (m_PlayerAttacks ? collection.m_ShownOurRaids : collection.m_ShownRaidsOnUs).push_back(m_Raid);
}

// Keeps the province's id instead of a pointer, so each later use looks the province up again
// through the game state.
CAlliedObjectiveMember::CAlliedObjectiveMember(CInGameIdler& shell, int provinceId, bool requested)
    : COutLinerMember(shell, WINDOW_TYPE), m_ProvinceId(provinceId), m_Glue(this), m_Requested(requested)
{
    m_Glue.m_OnClick = &CAlliedObjectiveMember::OnClick;
    // Red marks what allies ask of the player, green what the player asks of them. An unknown id
    // leaves the text unset, though the row still listens for clicks.
    if (const CProvince* province = CCurrentGameState::Get().GetProvince(provinceId))
        SetText("entry_text", std::string(requested ? "\xA7R" : "\xA7G") + province->GetName());
    if (CButton* button = FindStandardButton(m_Window))
        button->AddObserver(&m_Glue);
}

CAlliedObjectiveMember::~CAlliedObjectiveMember()
{
    if (CButton* button = FindStandardButton(m_Window))
        button->RemoveObserver(&m_Glue);
}

bool CAlliedObjectiveMember::OwnsElement(const CGuiObject* element) const
{
    // The entry may be null here, so the element is tested for null as well; otherwise two nulls
    // would compare equal and claim the element.
    const CGuiObject* entry = m_Window != nullptr ? m_Window->FindTextBox("entry_text") : nullptr;
    return element != nullptr && entry == element;
}

STooltip CAlliedObjectiveMember::GetTooltip(const CGuiObject*) const
{
    STooltip tooltip;
    const CProvince* province = CCurrentGameState::Get().GetProvince(m_ProvinceId);
    if (province == nullptr)
        return tooltip;
    std::string& text = tooltip.m_Texts[0];
    // Each objective for this province appends its own sentence, in list order, so several
    // requests share one tooltip.
    for (const SAlliedObjective& objective : ObjectiveList(m_Requested))
    {
        if (objective.m_Province != m_ProvinceId)
            continue;
        // The word order differs by direction: the asking countries come before the phrase for a
        // received request, and the asked countries follow it for one of the player's own.
        if (m_Requested)
            text += CountryList(objective.m_Countries) + ElementTooltips::Render("OL_AO_THEY_REQUEST");
        else
            text += ElementTooltips::Render("OL_AO_WE_REQUEST") + CountryList(objective.m_Countries);
        text += ElementTooltips::Render(IsInPlayersFaction(*province) ? "OL_AO_DEFEND" : "OL_AO_ATTACK");
        text += outliner_colour::YELLOW + province->GetName() + outliner_colour::WHITE + ".";
    }
    return tooltip;
}

bool CAlliedObjectiveMember::IsStillListed(const COutLinerCollection&) const
{
    // Ignores the collection, which holds no objectives, and asks the game state directly; one
    // matching entry in the row's own direction is enough.
    const CAlliedObjectiveList& list = ObjectiveList(m_Requested);
    return std::any_of(list.begin(), list.end(),
                       [this](const SAlliedObjective& objective) { return objective.m_Province == m_ProvinceId; });
}

void CAlliedObjectiveMember::OnClick()
{
    // Only moves the camera; unlike a click on a raid row, it leaves the selection as it is.
    GetShell().CentreOnProvinceById(m_ProvinceId);
}
