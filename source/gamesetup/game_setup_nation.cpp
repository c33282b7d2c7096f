// The game setup's nation: the shields of the start's countries, a pick on
// the map or by a shield (both post the controller command), the selected
// nation's panel and the world-year label.

#include "gamesetup/game_setup.h"

#include "application/element_tooltips.h"

#include "application/graphical_map.h"
#include "application/orv_application.h"
#include "commands/player_commands.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup_rules.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "gui/window_type.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/minister.h"
#include "map/province.h"
#include "maprender/province_manager.h"
#include "platform/log.h"
#include "rules/date_text.h"
#include "rules/scenario.h"
#include "sound/sound_configurator.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
constexpr const char* HEAD_OF_STATE_POSITION = "head_of_state";

// Reads the position that a window type declares, without creating a window, so that the interface
// data can place what the code lays out. A missing gui, an unknown name or a type of another kind
// gives a default point.
CPoint<int> WindowTypePosition(CGui* gui, const char* name)
{
    const auto* type = gui != nullptr ? dynamic_cast<const CWindowType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->m_Position : CPoint<int>{};
}

// Limits the value before narrowing it: 40000 becomes 32767, where a bare cast would wrap it to
// -25536 and throw a shield to the other side of the screen.
std::int16_t Clamp16(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, int{std::numeric_limits<std::int16_t>::min()}, int{std::numeric_limits<std::int16_t>::max()}));
}

// Tags match by country index alone.
bool Lists(const CList<CCountryTag>& countries, const CCountryTag& tag)
{
    return std::any_of(countries.begin(), countries.end(),
                       [&tag](const CCountryTag& listed) { return listed.GetIndex() == tag.GetIndex(); });
}
} // namespace

// Only posts the choice: the wanted tag, the local tag as it is now and the machine id, or
// NO_PLAYER without a session. The setup's own selection does not move here. OnPlayerChanged sets
// m_SelectedNation and the map mark, so a click must not set them early.
void CGameSetup::PostControllerCommand(const CCountryTag& tag) const
{
    const CSession* session = GetSession();
    const int player = session != nullptr ? session->GetMachineId() : CHumanPlayer::NO_PLAYER;
    Post(std::make_unique<CSetCountryControllerCommand>(tag, CCurrentGameState::Get().GetLocalTag(), player));
}

void CGameSetup::OnCountryClicked(CProvince& province)
{
    // Index 0 means no country, so a province without an owner posts nothing.
    const CCountryTag tag = province.GetOwner();
    if (tag.GetIndex() == 0)
        return;
    // With a scenario, only the countries it lists can be picked, and a click on another is
    // dropped without a sound. Without one, any owner will do.
    if (const CScenario* scenario = CCurrentGameState::Get().GetScenario())
        if (!Lists(scenario->GetCountries(), tag))
            return;
    PostControllerCommand(tag);
    CSoundConfigurator::PlayUnlessPlaying(CFrontEnd::CLICK_SOUND);
}

// An icon's place in m_Shields is its country's place in m_StartCountries, so a click on the third
// shield reads m_StartCountries[2]. A button that is not among the shields is ignored.
void CGameSetup::OnShieldClicked(CButton* shield)
{
    const auto at = std::find(m_Shields.begin(), m_Shields.end(), shield);
    if (at == m_Shields.end())
        return;
    const CCountryTag& tag = m_StartCountries[static_cast<std::size_t>(at - m_Shields.begin())];
    if (tag.GetIndex() == 0)
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE)
            << "Atempted to select an invalid tag using a shortcut." << std::endl;
        return;
    }
    PostControllerCommand(tag);
    // The view moves to the capital only when no scenario is set; with one, the pick leaves the
    // map where it is.
    if (CCurrentGameState::Get().GetScenario() != nullptr)
        return;
    if (const CCountry* country = tag.GetCountry())
        if (CProvince* capital = CCurrentGameState::Get().GetProvince(country->GetCapital()))
            m_FrontEnd.CenterOnProvince(*capital);
}

// The glue comes off before the icon is killed, and the emptied vector leaves no pointer to a
// killed icon for the click and tooltip lookups. m_StartCountries is not touched; LayOutShields
// replaces it.
void CGameSetup::DeleteShields()
{
    for (CIcon* shield : m_Shields)
    {
        shield->RemoveObserver(&m_ShieldGlue);
        shield->Hide();
        shield->Kill();
    }
    m_Shields.clear();
}

void CGameSetup::LayOutShields(const std::vector<CCountryTag>& countries)
{
    DeleteShields();
    // Stored before the early return, so the countries are known even when there is no gui to draw
    // them. After this method m_StartCountries may be longer than m_Shields, but not shorter.
    m_StartCountries = countries;
    CGui* gui = m_FrontEnd.GetGui();
    const CGraphics* graphics = m_FrontEnd.GetGraphics();
    if (gui == nullptr || graphics == nullptr || countries.empty())
        return;
    const CPoint<int> anchor = WindowTypePosition(gui, "shield_position");
    const CPoint<int> step = WindowTypePosition(gui, "shield_offset");
    const int count = static_cast<int>(countries.size());
    int x = FirstShieldX(anchor.m_X, graphics->GetScreenWidth(), step.m_X, count);
    // The anchor's height counts from the bottom edge: -80 on a screen 768 high gives 688.
    int y = anchor.m_Y + graphics->GetScreenHeight();
    for (const CCountryTag& tag : countries)
    {
        CIcon* shield = gui->CreateIcon(SHIELD_TYPE, 0);
        // Stopping keeps the shared index true. If the second icon failed and the loop went on,
        // the third country's shield would land at index 1 and select the second country.
        if (shield == nullptr)
            break;
        shield->SetTooltipScope(ElementTooltips::SETUP_SCOPE);
        shield->Show();
        shield->SetLayoutPosition({Clamp16(x), Clamp16(y)});
        shield->SetCountryIndex(tag.GetIndex());
        shield->AddObserver(&m_ShieldGlue);
        m_Shields.push_back(shield);
        // With a step of {50, 0} the third shield stands 100 to the right of the first.
        x += step.m_X;
        y += step.m_Y;
    }
}

// Uses the same shared index as OnShieldClicked. An element that is no shield, or a shield whose
// tag has index 0, gets an empty text.
std::string CGameSetup::GetShieldTooltip(const CGuiObject* element) const
{
    const auto at = std::find(m_Shields.begin(), m_Shields.end(), element);
    if (at == m_Shields.end())
        return {};
    const CCountryTag& tag = m_StartCountries[static_cast<std::size_t>(at - m_Shields.begin())];
    if (tag.GetIndex() == 0)
        return {};
    return GetLocalisedTextWithParameter("TAG", "SHORTCUT_SHIELD", tag.GetName());
}

// Takes the nation from the game state's player with the local id, not from the copy in
// m_LocalPlayer. If no player has that id, the panel stays as it was.
void CGameSetup::RefreshNationPanel()
{
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
    {
        if (player.GetId() != m_LocalPlayer.GetId())
            continue;
        CWindow* panel = FindSubWindow("singleplayer");
        if (player.GetCountry().GetIndex() != 0)
        {
            ShowNation(player.GetCountry());
            if (panel != nullptr)
                panel->Show();
            return;
        }
        SetText(panel, "selected_nation_label", "");
        SetText(panel, "selected_fog", "");
        if (panel != nullptr)
            panel->Hide();
        return;
    }
}

// A tag without a country object still shows its shield and name, but the government text is
// emptied, the faction icon is hidden and the nation reads as at peace, because m_Wars stays
// empty.
void CGameSetup::ShowNation(const CCountryTag& tag)
{
    CWindow* panel = FindSubWindow("singleplayer");
    const CCountry* country = tag.GetCountry();
    if (panel != nullptr)
        if (CIcon* shield = panel->FindIcon("player_shield"))
            shield->SetCountryIndex(tag.GetIndex());
    SetText(panel, "selected_nation_label", tag.GetName());
    SetText(panel, "selected_fog", country != nullptr ? country->GetGovernment().GetName() : std::string());
    if (CIcon* faction = panel != nullptr ? panel->FindIcon("icon_factions") : nullptr)
    {
        if (country != nullptr && country->GetFaction().IsValid())
        {
            faction->SetState(country->GetFaction().GetIcon());
            faction->Show();
        }
        else
            faction->Hide();
    }
    ShowHeadOfState(tag);
    // Emptied for each nation shown, or the enemies of the one before would still count and the
    // label would read ATWAR for a nation at peace.
    m_Wars.clear();
    if (country != nullptr && CCountryDataBase::HasInstance())
    {
        const CCountryDataBase& countries = CCountryDataBase::GetInstance();
        for (int index = 0; index < countries.GetCountryCount(); ++index)
            if (const CDiplomacyStatus* relation = country->GetRelation(index); relation != nullptr && relation->HasWar())
                if (const CCountry* enemy = countries.GetCountryByIndex(index))
                    m_Wars.push_back(enemy->GetTag());
    }
    SetText(panel, "wars_label", GetLocalisedText(m_Wars.empty() ? "ATPEACE" : "ATWAR"));
}

// The portrait is a picture file named by the minister; a name that is not
// one plain file name, or a file that is missing, leaves the empty frame.
void CGameSetup::ShowHeadOfState(const CCountryTag& tag)
{
    CWindow* panel = FindSubWindow("singleplayer");
    const CCountry* country = tag.GetCountry();
    const CGovernmentPosition* position =
        CGovernmentPositionDataBase::HasInstance()
            ? CGovernmentPositionDataBase::GetInstance().FindByName(HEAD_OF_STATE_POSITION)
            : nullptr;
    // The minister is looked up by the index of the position, so without the position database or
    // the country there is none, and the name is emptied and the photo hidden below.
    const CMinister* minister =
        country != nullptr && position != nullptr ? &country->GetMinister(position->GetIndex()) : nullptr;
    CIcon* photo = panel != nullptr ? panel->FindIcon("photo_head_of_state") : nullptr;
    if (minister == nullptr || !minister->IsValid())
    {
        SetText(panel, "head_of_state", "");
        if (photo != nullptr)
            photo->Hide();
        return;
    }
    SetText(panel, "head_of_state", minister->GetMinisterName());
    if (photo == nullptr)
        return;
    const std::string& picture = minister->GetPicture();
    std::string texture;
    // The name is tested before it is joined to the folder, so one that is not plain never reaches
    // the file lookup. A picture P1 is sought as P1.tga in PORTRAIT_FOLDER.
    if (CVirtualFileSystem::IsPlainName(picture) && CFile::Exists(PORTRAIT_FOLDER + picture + ".tga"))
        texture = PORTRAIT_FOLDER + picture + ".tga";
    else if (std::find(m_MissingPortraits.begin(), m_MissingPortraits.end(), picture) == m_MissingPortraits.end())
    {
        // Remembered so that a missing picture is logged once, however often its nation is shown
        // again.
        m_MissingPortraits.push_back(picture);
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE)
            << "No portrait for the picture " << picture << std::endl;
    }
    if (CGraphics* graphics = m_FrontEnd.GetGraphics(); graphics != nullptr && !texture.empty())
        photo->ReplaceObject(graphics->CreateAnimated2dObject(EMPTY_PORTRAIT_SPRITE, texture, nullptr));
    photo->Show();
}

// Changes the mark of this one nation only. Whoever marks a new nation must unmark the former one,
// as OnPlayerChanged does.
void CGameSetup::MarkNation(const CCountryTag& tag, bool marked) const
{
    if (COrvApplication* application = m_FrontEnd.GetApplication())
        if (CGraphicalMap* map = application->GetGraphicalMap())
            map->GetProvinceManager().SetCountryHighlighted(tag, marked);
}

void CGameSetup::UpdateWorldYear()
{
    CLocalisedText text("WORLD_YEAR");
    text.SetParameter("YEAR", m_ShownDate.GetYear());
    // The day is counted from 0, so the first of the month comes as 0 and is shown as 1.
    text.SetParameter("DAY", m_ShownDate.GetDayOfMonth() + 1);
    text.SetParameter("MONTH", ToMonthText(m_ShownDate, false));
    text.SetParameter("NAME", GetStartName());
    SetText("year_label", text.Format(GetCurrentTextFormat()));
    // A new date can change the nation's government, ministers and wars, so the panel is flagged
    // for a refresh, not rebuilt here.
    m_RefreshNationPanel = true;
}
