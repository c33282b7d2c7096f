// The intelligence screen: its layout, show, reload, the frame's update,
// the choice of the target and the automation lock.

#include "screens/espionage/espionage_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/spy_presence.h"
#include "map/continent.h"
#include "map/map.h"
#include "platform/log.h"
#include "screens/continent_buttons.h"
#include "screens/country_list_order.h"
#include "screens/espionage/espionage_country_item.h"
#include "screens/espionage/espionage_figures.h"
#include "screens/espionage/espionage_filter_button.h"
#include "screens/espionage/intel_estimates.h"

#include <string_view>
#include <utility>

using espionage::CountryOf;

namespace
{
// Threats at or below this never make a country the first target.
constexpr int NO_THREAT = -1000000;

// One row of the binding table. A null info means the element sits directly in the main window; a
// null right click means the element answers left clicks only.
struct SViewButton
{
    const char* m_Info;
    const char* m_Name;
    void (CEspionageView::*m_OnClick)();
    void (CEspionageView::*m_OnRightClick)(CButton*);
};

constexpr SViewButton BUTTON_BINDINGS[] = {
    {nullptr, "sortby_name_button", &CEspionageView::OnSortByName, nullptr},
    {nullptr, "sortby_threat_button", &CEspionageView::OnSortByThreat, nullptr},
    {nullptr, "sortby_covert_button", &CEspionageView::OnSortByCovert, nullptr},
    {nullptr, "sortby_spy_priority_button", &CEspionageView::OnSortByPriority, nullptr},
    {nullptr, "sortby_spy_level_button", &CEspionageView::OnSortBySpyLevel, nullptr},
    {nullptr, "all_button", &CEspionageView::ShowAllCountries, nullptr},
    {nullptr, "majors_button", &CEspionageView::ShowMajors, nullptr},
    {nullptr, "neighbours_button", &CEspionageView::ShowNeighbours, nullptr},
    {nullptr, "unaligned_button", &CEspionageView::ShowUnaligned, nullptr},
    {CEspionageView::TARGET_INFO, CEspionageView::COUP_BUTTON, &CEspionageView::OnAttemptCoup, nullptr},
    {CEspionageView::TARGET_INFO, CEspionageView::TARGET_PRIORITY, &CEspionageView::OnRaiseTargetPriority,
     &CEspionageView::OnLowerTargetPriority},
    {CEspionageView::SECTIONS, "button_viewproduction", &CEspionageView::ShowProductionSection, nullptr},
    {CEspionageView::SECTIONS, "button_viewministers", &CEspionageView::ShowMinistersSection, nullptr},
    {CEspionageView::OWN_INFO, CEspionageView::OWN_PRIORITY, &CEspionageView::OnRaiseOwnPriority,
     &CEspionageView::OnLowerOwnPriority},
};

// A button, or an icon (which clicks like one and keeps the frame it is given).
CButton* FindClickable(const CWindow* window, const char* name)
{
    if (window == nullptr)
        return nullptr;
    // A real button wins over an icon of the same name. The cast turns a match of another type
    // into null, and the search then falls through to the icons.
    if (auto* button = dynamic_cast<CButton*>(window->FindButton(name)))
        return button;
    return window->FindIcon(name);
}

} // namespace

// The target is chosen before Layout, because Layout builds the target's mission list from it. The
// screen starts hidden, and the country list stays unfilled until Show applies the filter.
CEspionageView::CEspionageView(CInGameIdler& shell)
    : CCountryView(shell, WINDOW_TYPE, BACKGROUND_TYPE, AUTOMATION_INDEX)
{
    ChooseInitialTarget();
    Layout();
    Hide();
    PrepareCountryList();
}

// One row chosen at a time; the scroll bar stays also while every row fits.
void CEspionageView::PrepareCountryList() const
{
    if (CListBox* list = GetCountryListBox())
    {
        list->SetSingleChoice(true);
        list->SetScrollbarAutoHide(false);
    }
}

// The filter buttons leave their buttons while the window still holds them.
CEspionageView::~CEspionageView()
{
    ClearFilterButtons();
    // The elements hold plain pointers to the glues, so these must be taken off before the member
    // that owns them is destroyed.
    UnbindButtons();
}

CWindow* CEspionageView::GetOwnInfo() const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(OWN_INFO) : nullptr;
}

CWindow* CEspionageView::GetTargetInfo() const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(TARGET_INFO) : nullptr;
}

CListBox* CEspionageView::GetCountryListBox() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(COUNTRY_LIST) : nullptr;
}

CWindow* CEspionageView::FindInfo(const char* info) const
{
    if (GetWindow() == nullptr)
        return nullptr;
    // The sections window lies inside the target panel, so it is reached through that panel, and a
    // missing panel gives null. The name is compared by its text, not by the address of the
    // constant.
    if (std::string_view(info) == SECTIONS)
    {
        CWindow* target = GetTargetInfo();
        return target != nullptr ? target->FindWindow(SECTIONS) : nullptr;
    }
    return GetWindow()->FindWindow(info);
}

// A missing window, panel or icon all come back as null, so callers need one test.
CIcon* CEspionageView::FindIconIn(const char* info, const char* name) const
{
    CWindow* window = FindInfo(info);
    return window != nullptr ? window->FindIcon(name) : nullptr;
}

CListBox* CEspionageView::FindListIn(const char* info, const char* name) const
{
    CWindow* window = FindInfo(info);
    return window != nullptr ? window->FindListBox(name) : nullptr;
}

// The most threatening other country that owns a province; the first of
// equals.
void CEspionageView::ChooseInitialTarget()
{
    const CCountryTag player = GetShell().GetPlayerTag();
    int highest = NO_THREAT;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        if (country == nullptr || !country->Exists() || country->GetTag().GetIndex() == player.GetIndex())
            continue;
        const int threat = GetThreatTowards(player, country->GetTag());
        // The strict comparison keeps the first of equal threats, and a threat of exactly -1000000
        // never wins. If no country qualifies, the target keeps its earlier value.
        if (threat > highest)
        {
            highest = threat;
            m_Target = country->GetTag();
        }
    }
}

// Can run again on the same screen: the old glues come off before new ones are bound, otherwise
// one click would be answered twice. Missing elements are tolerated on the way, so a reduced
// layout still works.
void CEspionageView::Layout()
{
    UnbindButtons();
    BindButtons();
    for (const char* name : {"button_viewproduction", "button_viewministers"})
        if (CButton* section = FindClickable(FindInfo(SECTIONS), name))
            section->SetObjectParameter(1);
    ClearFilterButtons();
    MakeFactionBoxes();
    MakeContinentButtons();
    // One builder serves both lists; the country passed in decides whether missions abroad or at
    // home are offered.
    BuildMissions(TARGET_INFO, TARGET_MISSIONS, m_Target);
    BuildMissions(OWN_INFO, OWN_MISSIONS, GetShell().GetPlayerTag());
    ShowOwnCountry();
    UpdateHomeFigures();
}

void CEspionageView::BindButtons()
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    for (const SViewButton& binding : BUTTON_BINDINGS)
    {
        // The holder may be null when its panel is missing. FindClickable accepts that, and the
        // row is then skipped like one whose element does not exist.
        const CWindow* holder = binding.m_Info == nullptr ? window : FindInfo(binding.m_Info);
        CButton* element = FindClickable(holder, binding.m_Name);
        if (element == nullptr)
            continue;
        // The element is given the address of the heap object. Moving the owning pointer into the
        // list leaves that address unchanged, even when the list grows.
        auto glue = std::make_unique<CButtonObserverGlue<CEspionageView>>(this);
        glue->m_OnClick = binding.m_OnClick;
        glue->m_OnRightClicked = binding.m_OnRightClick;
        element->AddObserver(glue.get());
        m_Glues.push_back({element, std::move(glue)});
    }
}

// The stored element pointers are used here, so this must run while those elements still exist.
// The glues are freed only after each has been removed from its element.
void CEspionageView::UnbindButtons()
{
    for (auto& [element, glue] : m_Glues)
        element->RemoveObserver(glue.get());
    m_Glues.clear();
}

void CEspionageView::ClearFilterButtons()
{
    m_ContinentButtons.clear();
    if (CWindow* window = GetWindow())
        window->KillAddedElements();
    m_FactionBoxes.clear();
}

// A box that makes no window is skipped; the others still stand in line.
void CEspionageView::MakeFactionBoxes()
{
    CGui* gui = GetShell().GetGui();
    CWindow* window = GetWindow();
    if (gui == nullptr || window == nullptr)
        return;
    // The start and the step come from named positions in the interface files, so the row of boxes
    // can be moved without touching the code.
    SGuiPoint position = GetGuiPosition(gui, "espionage_faction_start");
    const SGuiPoint step = GetGuiPosition(gui, "espionage_faction_offset");
    for (const CFaction* faction : CCurrentGameState::Get().GetFactions())
    {
        if (faction == nullptr || !faction->IsValid())
            continue;
        CWindow* box = gui->CreateWindowIn(FACTION_BOX_TYPE, GetShell().GetRootWindow());
        if (box == nullptr)
        {
            LOG(LOG_CATEGORY_GAME) << "No faction box for " << faction->GetTag() << std::endl;
            continue;
        }
        window->AddElement(faction->GetTag(), box);
        box->SetPosition(position);
        // Moved on only after a box was made, so a skipped faction leaves no gap. The sums are
        // ints and need the casts to go back into the 16-bit coordinates.
        position = {static_cast<std::int16_t>(position.m_X + step.m_X),
                    static_cast<std::int16_t>(position.m_Y + step.m_Y)};
        CButton* button = FindClickable(box, "faction_symbol_button");
        // The big button is a fallback for a box without the ordinary one, and it keeps its own
        // sprite. Only an ordinary button that is also a labelled one gets the faction's sprite
        // and name.
        if (button == nullptr)
            button = FindClickable(box, "faction_symbol_big_button");
        else if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
        {
            labelled->ChangeSpriteType(FACTION_SPRITE_PREFIX + faction->GetTag());
            labelled->SetLabel(faction->GetName(), nullptr);
        }
        // Stored even when neither button was found, so the count of faction boxes matches the
        // boxes made. Such an entry has a null button and gets no clicks.
        m_FactionBoxes.push_back(std::make_unique<CEspionageFilterButton>(*this, button, faction));
    }
}

// Four to a line in the generated layout; "lake" and "greenland" get no
// button, and the others keep the number of their place in the map's list.
void CEspionageView::MakeContinentButtons()
{
    CGui* gui = GetShell().GetGui();
    CWindow* window = GetWindow();
    if (gui == nullptr || window == nullptr)
        return;
    // The type of the second pointer picks the constructor: a continent here, a faction in the
    // boxes above. That choice decides which filter a click applies.
    for (const SContinentButton& made :
         AddContinentButtons(*gui, *window, CONTINENT_BUTTON_TYPE, CONTINENT_BUTTON_PREFIX,
                             {"espionage_continent_offset", "espionage_continent_start", "espionage_continent_end"}))
        m_ContinentButtons.push_back(std::make_unique<CEspionageFilterButton>(*this, made.m_Button, made.m_Continent));
}

std::size_t CEspionageView::GetFactionBoxCount() const
{
    return m_FactionBoxes.size();
}

std::size_t CEspionageView::GetContinentButtonCount() const
{
    return m_ContinentButtons.size();
}

// The observers come off before the base class reloads and are bound again only if it succeeds;
// after a failure the screen has no bound buttons. It stays hidden either way, so the caller has
// to show it again.
bool CEspionageView::Reload()
{
    Hide();
    ClearFilterButtons();
    UnbindButtons();
    const bool reloaded = CCountryView::Reload();
    if (reloaded)
    {
        Layout();
        PrepareCountryList();
    }
    return reloaded;
}

void CEspionageView::Show()
{
    CCountryView::Show();
    ShowOwnCountry();
    UpdateHomeFigures();
    // The filter is run afresh because countries, factions and borders may have changed while the
    // screen was closed.
    ReapplyFilter();
    // Without a target the panel is hidden, as it would have no country to describe.
    if (m_Target.GetIndex() != 0)
        ShowTarget();
    else if (CWindow* info = GetTargetInfo())
        info->Hide();
    if (CWindow* window = GetWindow())
        window->SetTooltipScope(SCOPE);
}

// Repeats whichever filter was last recorded. NONE needs the faction and continent tests, since
// those two filters are stored under it. With neither set, the countries already held are sorted
// again in the direction of the last sort.
void CEspionageView::ReapplyFilter()
{
    const CCountryTag player = GetShell().GetPlayerTag();
    if (m_List.GetFilter() == EEspionageFilter::ALL)
        ShowAllCountries();
    else if (m_List.GetFilter() != EEspionageFilter::NONE)
        FilterBy(m_List.GetFilter());
    else if (m_List.GetFaction() != nullptr)
        FilterByFaction(m_List.GetFaction());
    else if (m_List.GetContinent() != nullptr)
        FilterByContinent(m_List.GetContinent());
    else
        FillCountryList(m_List.Resort(player));
}

void CEspionageView::Update()
{
    if (!IsOpen())
        return;
    // The home figures do not depend on a target, so they are updated before the early return
    // below.
    UpdateHomeFigures();
    if (m_Target.GetIndex() == 0)
        return;
    // The costlier work is done only on a change. A different spy count redraws the bar and
    // refills the section, a new intelligence seed refills the section alone, and otherwise just
    // the production rows are updated.
    if (CurrentSpyCount() != m_ShownSpyCount)
    {
        UpdateSpyBar();
        RefillSection();
    }
    else if (espionage::GetIntelSeed(GetShell().GetPlayerTag()) != m_LastIntelSeed)
        RefillSection();
    else
        UpdateProductionRows();
    // Writes the game's priority over the frame a click has stepped ahead, so the icon returns to
    // the real value if the two differ. No presence shows as priority 0, frame 1.
    if (CIcon* priority = FindIconIn(TARGET_INFO, TARGET_PRIORITY))
    {
        const CCountry* player = CountryOf(GetShell().GetPlayerTag());
        const CSpyPresence* presence = player != nullptr ? player->GetSpyPresence(m_Target.GetIndex()) : nullptr;
        priority->SetObjectParameter(espionage::PriorityFrame(presence != nullptr ? presence->GetPriority() : 0));
    }
    RefreshMissions(TARGET_INFO, TARGET_MISSIONS, m_Target);
    RefreshCountryRows();
    UpdateCoupButton();
}

// The player's own country is refused and the old target stays. Index 0 is stored as no target
// without drawing, after which Update stops once the home figures are done.
void CEspionageView::SelectTarget(const CCountryTag& tag)
{
    if (tag.GetIndex() == GetShell().GetPlayerTag().GetIndex())
        return;
    m_Target = tag;
    if (m_Target.GetIndex() != 0)
        ShowTarget();
}

// Keeps the panel's icon in step with a priority changed elsewhere. The index test matters because
// the frame may belong to a country other than the target.
void CEspionageView::SyncTargetPriority(const CCountryTag& tag, int frame)
{
    if (tag.GetIndex() != m_Target.GetIndex())
        return;
    if (CIcon* priority = FindIconIn(TARGET_INFO, TARGET_PRIORITY))
        priority->SetObjectParameter(frame);
}

// Level 1: the computer runs espionage. The missions and priorities lock;
// the production list and the section buttons stay usable.
void CEspionageView::ApplyAutomationLock()
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    // The whole window is enabled first and the locks are laid on top, so leaving automation needs
    // no separate unlocking.
    window->SetEnabled(true);
    const bool computer = ReadAutomation() == 1;
    CWindow* target = GetTargetInfo();
    CWindow* own = GetOwnInfo();
    if (target != nullptr)
    {
        target->SetEnabled(!computer);
        if (computer)
        {
            // These two come after the panel has been disabled, so that call cannot undo them.
            if (CListBox* queue = target->FindListBox("unit_queue"))
                queue->SetEnabled(true);
            if (CWindow* sections = target->FindWindow(SECTIONS))
                sections->SetEnabled(true);
        }
    }
    if (own != nullptr)
        own->SetEnabled(!computer);
    // Only the priority icon of a row is locked; the row itself is left alone, so a target can
    // still be chosen. Rows of another type fail the cast and are skipped. The loop reaches the
    // rows present at the moment of the call.
    if (CListBox* list = GetCountryListBox())
        for (CStandardlistboxItem* row : list->GetOptions())
            if (auto* country = dynamic_cast<CEspionageCountryItem*>(row))
                if (CIcon* priority = country->GetPriorityButton())
                    priority->SetEnabled(!computer);
}
