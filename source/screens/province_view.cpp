// The province window: building the window, filling it for the shown
// province or the selection, the frame's refresh and the panels' toggles.

#include "screens/province_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/element_texts.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/goods_pool.h"
#include "institutions/spy_presence.h"
#include "map/building.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"
#include "screens/province_adj_member.h"
#include "screens/province_allied_item.h"
#include "screens/province_building_member.h"
#include "screens/province_cov_ops_entry.h"
#include "screens/province_setup_hooks.h"
#include "screens/province_view_figures.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>

#include <cstdio>

namespace
{
constexpr char VIEW_COLOUR_CODE = '\xA7';
// Runs parallel to the goods array in ShowFigures, which picks the text by position, so both must
// keep the same order and length.
constexpr const char* GOODS_TEXTS[] = {"text_oil", "text_metal", "text_energy", "text_raremat"};
// Holds icons, a list box and texts alike, which is why ShowSummary hides them through ShowElement
// and its search over several kinds. An element added to the window for a single province belongs
// here too if it makes no sense for several.
constexpr const char* SUMMARY_HIDDEN[] = {
    "owner_flag",  "occupier_flag", "text_espionage",     "text_partisans",  "text_manpower",
    "text_leadership", "text_oil",  "text_metal",         "text_energy",     "text_raremat",
    "strategic_resource", "temperature_txt", "wind_status", "adj",           "claims",
    "coop_label",  "cooperation_list", "cooperation_bg",
};
constexpr const char* COOPERATION_PANEL[] = {"coop_label", "cooperation_list", "cooperation_bg"};

// Gives the two characters that switch the colour of the text after them; the colour lasts until
// the next code, so GetGoodsText closes its "?" with one for W.
std::string ViewColour(char code)
{
    return std::string(1, VIEW_COLOUR_CODE) + code;
}

CButton* AsButton(CGuiObject* object)
{
    return dynamic_cast<CButton*>(object);
}

// Tries a button first and an icon second, since the flags are icons while the other controls may
// be buttons. A missing window or element is passed over, so a layout may leave controls out. The
// element gets the address of the glue, which therefore has to outlive the window.
void Attach(CWindow* window, const char* name, CButtonObserver& glue)
{
    if (window == nullptr)
        return;
    if (CButton* button = AsButton(window->FindButton(name)))
        button->AddObserver(&glue);
    else if (CIcon* icon = window->FindIcon(name))
        icon->AddObserver(&glue);
}

// The element of that name of any kind: the window's own look-up leaves
// icons, lists and grouped boxes out.
CGuiObject* FindAny(CWindow* window, const char* name)
{
    if (window == nullptr)
        return nullptr;
    if (CGuiObject* element = window->FindElement(name))
        return element;
    if (CIcon* icon = window->FindIcon(name))
        return icon;
    if (CListBox* list = window->FindListBox(name))
        return list;
    return window->FindOverlappingElementsBox(name);
}

// The figure with §Y in front and two decimals; "-" without a base.
std::string FigureText(CFixedPoint base, CFixedPoint value)
{
    // The base alone decides: a value other than zero still reads "-" when the base is zero.
    if (base.GetRaw() == 0)
        return "-";
    return ViewColour('Y') + ThousandthsToString(value.GetRaw(), 2);
}

// The grouped box's rows go with it: the box lets its rows stand.
void DeleteBoxRows(CWindow* window, const char* name)
{
    if (window != nullptr)
        if (COverlappingElementsBox* box = window->FindOverlappingElementsBox(name))
            box->DeleteAll();
}

CCountry* FindIndexCountry(int index)
{
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    // Index 0 and negative indices count as no country, and so does a lookup that is not there
    // yet, so callers need just one null test.
    return index > 0 && lookup != nullptr ? lookup->GetCountryByIndex(index) : nullptr;
}
} // namespace

CProvinceView::CProvinceView(CInGameIdler& shell)
    : m_Shell(shell), m_StagedSetupHooks(std::make_unique<CStagedSetupProvinceHooks>(shell))
{
    // The handlers are set before Reload hands the glue objects to the window, so a control is not
    // bound to a glue without its handler.
    m_CloseGlue.m_OnClick = &CProvinceView::OnClose;
    m_UndergroundCloseGlue.m_OnClick = &CProvinceView::OnClose;
    m_FlagGlue.m_OnButtonClicked = &CProvinceView::OnFlag;
    m_CooperationGlue.m_OnClick = &CProvinceView::OnSetCooperation;
    m_CovertOpsGlue.m_OnClick = &CProvinceView::OnOpenCovertOps;
    m_SpawnPartisanGlue.m_OnClick = &CProvinceView::OnSpawnPartisan;
    m_SpawnUndergroundGlue.m_OnClick = &CProvinceView::OnSpawnUnderground;
    m_MissionGlue.m_OnClick = &CProvinceView::OnMissionNext;
    // One glue serves both directions: a left click steps the mission forward, a right click steps
    // it back.
    m_MissionGlue.m_OnRightClicked = &CProvinceView::OnMissionPrevious;
    m_CgmGlue.m_OnClick = &CProvinceView::OnCgmUndergroundBuild;
    // Registration happens here and not in Reload, so rebuilding the window does not register the
    // view again.
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(WINDOW_TYPE))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    Reload();
    // Reload does not hide the window it creates, so the constructor has to. No province is set
    // yet, so Reload has not filled anything either.
    HideWindow();
    SetCgmButtonVisible(false);
}

CProvinceView::~CProvinceView()
{
    // Comes first, so that no reload can rebuild the window while the view is being taken down.
    m_Reload.UnregisterForReload();
    ReleaseCgmButton();
    if (m_Window != nullptr)
    {
        // The rows have to go while the window still stands, because the boxes are found through
        // it. The window is destroyed here in the body, before the glue members it points to.
        DeleteBoxRows(m_Window, "claims");
        DeleteBoxRows(m_Window, "allied_cooperation");
        m_Window->Destroy();
    }
}

// Tears down the old window, then creates, binds, labels and fills the new one. m_ProvinceId is
// left alone, and that is how the same province comes back. On failure m_Window stays null, which
// the public methods test before they use it.
bool CProvinceView::Reload()
{
    if (m_Window != nullptr)
    {
        m_Window->Hide();
        DeleteBoxRows(m_Window, "claims");
        DeleteBoxRows(m_Window, "allied_cooperation");
        m_Window->Destroy();
        m_Window = nullptr;
    }
    // Pointed at an icon of the window just destroyed; ShowWindow would otherwise call Hide on it.
    m_KeptHidden = nullptr;
    // The new window's box starts empty. With the count at zero, the next Update sees a difference
    // and fills it if the province has any countries to show.
    m_AlliedObjectiveCount = 0;
    ReleaseCgmButton();
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr || gui->FindType(WINDOW_TYPE) == nullptr)
        return false;
    m_Window = gui->CreateWindowIn(WINDOW_TYPE, m_Shell.GetRootWindow());
    if (m_Window == nullptr)
        return false;
    m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    BindObservers();
    LabelButtons();
    BuildCgmButton();
    // Null until a province has been shown, so the first build leaves the window unfilled.
    if (CProvince* province = GetProvince())
        ShowProvince(*province);
    return true;
}

void CProvinceView::BindObservers()
{
    Attach(m_Window, "close_button", m_CloseGlue);
    Attach(m_Window, "owner_flag", m_FlagGlue);
    Attach(m_Window, "occupier_flag", m_FlagGlue);
    Attach(m_Window, "set_cooperation", m_CooperationGlue);
    Attach(m_Window, "open_cov_ops", m_CovertOpsGlue);
    // The sub-window has a close_button of its own, so its controls are looked up in it and not in
    // the main window. Without the sub-window Attach gets null and does nothing.
    CWindow* underground = FindSubWindow(UNDERGROUND);
    Attach(underground, "spawn_partisan", m_SpawnPartisanGlue);
    Attach(underground, "spawn_underground", m_SpawnUndergroundGlue);
    Attach(underground, "underground_mission", m_MissionGlue);
    Attach(underground, "close_button", m_UndergroundCloseGlue);
}

// The buttons' labels are texts of their own beside them.
void CProvinceView::LabelButtons()
{
    SetText("set_cooperation_label", GetLocalisedText("PV_COOPERATION"));
    SetText("open_cov_ops_label", GetLocalisedText("PV_COVERT_OPS"));
    SetText("coop_label", GetLocalisedText("PV_COOPERATION"));
    if (CWindow* underground = FindSubWindow(UNDERGROUND))
    {
        SetElementText(*underground, "spawn_partisan_label", GetLocalisedText("SPAWN_PARTISAN"));
        SetElementText(*underground, "spawn_underground_label", GetLocalisedText("SPREAD_UNDERGROUND"));
    }
}

// Needs m_Window, whose position it reads, so Reload calls it after the window has been created.
// Without the type there is no button and m_CgmButton stays null.
void CProvinceView::BuildCgmButton()
{
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr || gui->FindType(CGM_BUTTON_TYPE) == nullptr)
        return;
    m_CgmButton = gui->CreateTypeButton(CGM_BUTTON_TYPE);
    if (m_CgmButton == nullptr)
        return;
    m_CgmButton->AddObserver(&m_CgmGlue);
    if (auto* labelled = dynamic_cast<CLabelledButton*>(m_CgmButton))
    {
        // The button is created on its own and not inside the window, so its layout offset is
        // added to the window's position: a window at (100, 50) and an offset of (20, 30) put it
        // at (120, 80). The sums are ints, hence the casts back to 16 bits.
        const SGuiPoint window = m_Window->GetLayoutPosition();
        const SGuiPoint own = labelled->GetLayoutPosition();
        labelled->SetLayoutPosition({static_cast<std::int16_t>(window.m_X + own.m_X),
                          static_cast<std::int16_t>(window.m_Y + own.m_Y)});
    }
    m_CgmButton->Enable();
    m_CgmButton->Hide();
    m_CgmButton->SetTooltipScope(TOOLTIP_SCOPE);
}

// Called by both Reload and the destructor; the pointer is cleared at the end, so a further call
// does nothing. The glue is taken off before the button is killed.
void CProvinceView::ReleaseCgmButton()
{
    if (m_CgmButton == nullptr)
        return;
    m_CgmButton->RemoveObserver(&m_CgmGlue);
    m_CgmButton->Hide();
    m_CgmButton->Kill();
    m_CgmButton = nullptr;
}

void CProvinceView::SetSetupHooks(IProvinceSetupHooks* hooks)
{
    // The view keeps the bare pointer and does not delete it, so the caller must keep the hooks
    // alive until it hands over others or null.
    m_SetupHooks = hooks;
}

IProvinceSetupHooks& CProvinceView::Setup() const
{
    // The constructor makes the staged hooks, so there is an object to return even when none was
    // handed over.
    return m_SetupHooks != nullptr ? *m_SetupHooks : *m_StagedSetupHooks;
}

CProvince* CProvinceView::GetProvince() const
{
    // Id 0 stands for no province. The view stores the id and not a pointer, so each call asks the
    // current game state.
    return m_ProvinceId != 0 ? FindGameStateProvince(m_ProvinceId) : nullptr;
}

CCountry* CProvinceView::GetPlayer() const
{
    return FindTagCountry(m_Shell.GetPlayerTag());
}

CWindow* CProvinceView::FindSubWindow(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindWindow(name) : nullptr;
}

void CProvinceView::SetText(const char* name, const std::string& text) const
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}

void CProvinceView::ShowElement(const char* name, bool shown) const
{
    if (CGuiObject* element = FindAny(m_Window, name))
    {
        if (shown)
            element->Show();
        else
            element->Hide();
    }
}

void CProvinceView::ShowSubWindow(const char* name, bool shown) const
{
    if (CWindow* window = FindSubWindow(name))
    {
        if (shown)
            window->Show();
        else
            window->Hide();
    }
}

bool CProvinceView::IsVisibleElement(CWindow* window, const char* name) const
{
    const CGuiObject* element = FindAny(window, name);
    return element != nullptr && element->IsVisible();
}

void CProvinceView::ShowWindow()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    // Showing the window shows its children as well, the occupier's flag included, so this has to
    // follow Show.
    if (m_KeptHidden != nullptr)
        m_KeptHidden->Hide();
}

void CProvinceView::HideWindow()
{
    if (m_Window != nullptr)
        m_Window->Hide();
    // The button is not a child of the window and would stay on the screen if it were not hidden
    // separately.
    SetCgmButtonVisible(false);
}

bool CProvinceView::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CProvinceView::SetCgmButtonVisible(bool visible)
{
    if (m_CgmButton == nullptr)
        return;
    if (visible)
        m_CgmButton->Show();
    else
        m_CgmButton->Hide();
}

int CProvinceView::GetIntel(const CProvince& province) const
{
    const int index = m_Shell.GetPlayerTag().GetIndex();
    // The index is checked against the province's own table. The -1 lies below FULL_INTEL, so the
    // figures then read "?" as they do for low intelligence.
    if (index < 0 || index >= province.GetIntelLevelCount())
        return -1;
    return province.GetIntelLevel(index);
}

void CProvinceView::ShowProvince(CProvince& province)
{
    const int count = m_Shell.GetSelectionCount();
    // Set before the test for the window, so a view without one still remembers the province for a
    // later Reload, and before FillBuildingRows, which fetches the province by this id.
    m_ProvinceId = province.GetProvinceID();
    if (m_Window == nullptr)
        return;
    FillBuildingRows();
    m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    // Show on a window already open brings back the children an earlier summary hid, so it must
    // come before ShowSummary hides them. A hidden window stays hidden; opening it is up to
    // ShowWindow.
    if (m_Window->IsVisible())
        m_Window->Show();
    if (count > 1)
    {
        ShowSummary(count);
        return;
    }
    ShowSingle(province);
}

// Expects a window. The rows are created once, when both lists are empty, and on later calls are
// just pointed at the province now shown.
void CProvinceView::FillBuildingRows()
{
    CListBox* left = m_Window->FindListBox("buildings_left");
    CListBox* right = m_Window->FindListBox("buildings_right");
    if (left == nullptr || right == nullptr)
        return;
    if (left->GetRowCount() == 0 && right->GetRowCount() == 0)
    {
        const std::vector<CBuilding*>& types = CBuildingDataBase::GetInstance().GetEntries();
        // Has one entry per building type, null ones included, so that the indices
        // SplitBuildingColumns returns fit the types vector directly. Leaving out the types that
        // are not shown would shift them.
        std::vector<bool> shown;
        for (const CBuilding* type : types)
            shown.push_back(type != nullptr && type->IsValid() && type->ShowForProvince());
        const SBuildingColumns columns = SplitBuildingColumns(shown);
        std::string taken;
        for (const int type : columns.m_Left)
            left->AddRow(new CBuildingMember(m_Shell, m_Shell.GetRootWindow(), *types[static_cast<std::size_t>(type)], taken),
                         false);
        for (const int type : columns.m_Right)
            right->AddRow(
                new CBuildingMember(m_Shell, m_Shell.GetRootWindow(), *types[static_cast<std::size_t>(type)], taken), false);
        left->Relayout();
        right->Relayout();
    }
    // Runs for old and new rows alike, so a change of province reaches rows made for an earlier
    // one.
    const CProvince* province = GetProvince();
    for (CListBox* list : {left, right})
        for (CStandardlistboxItem* row : list->GetOptions())
            if (auto* member = dynamic_cast<CBuildingMember*>(row))
            {
                member->SetProvince(province);
                member->SetView(this);
            }
}

void CProvinceView::ShowSummary(int count)
{
    ShowElement("day_night", false);
    SetText("text_title", GetLocalisedTextWithParameter("NUM", "PROV_VIEW_MULTI", std::to_string(count)));
    for (const char* name : SUMMARY_HIDDEN)
        ShowElement(name, false);
    ShowSubWindow(COVERT_OPS, false);
    // Refreshes at once instead of waiting for the next frame; on a hidden window it returns
    // without doing anything.
    Update();
}

void CProvinceView::ShowSingle(CProvince& province)
{
    const std::string name = province.GetName();
    SetText("text_title", name);
    if (CWindow* underground = FindSubWindow(UNDERGROUND))
        SetElementText(*underground, "text_title", name);
    ShowFlags(province);
    ShowPicture(province);
    const int intel = GetIntel(province);
    // A missing table entry gives -1, which the player sees as 0.
    SetText("text_espionage", std::to_string(std::max(intel, 0)));
    ShowFigures(province, intel);
    ShowStrategicResource(province);
    ShowAdjacencies(province);
    // Show turns the children on again, so the steps that hide some of them, the occupier's flag
    // and the two panels, have to come after it.
    if (m_Window->IsVisible())
        m_Window->Show();
    if (m_KeptHidden != nullptr)
        m_KeptHidden->Hide();
    ShowClaims(province);
    for (const char* panel : COOPERATION_PANEL)
        ShowElement(panel, false);
    ShowSubWindow(COVERT_OPS, false);
    m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    SetCgmButtonVisible(false);
    Update();
}

void CProvinceView::ShowFlags(const CProvince& province)
{
    // Kept for OnFlag and for the getters, and renewed with each single province shown.
    m_OwnerTag = province.GetOwner();
    m_ControllerTag = province.GetController();
    if (CIcon* owner = m_Window->FindIcon("owner_flag"))
        owner->SetCountryIndex(m_OwnerTag.GetIndex());
    CIcon* occupier = m_Window->FindIcon("occupier_flag");
    // Cleared first, so that a flag hidden for the previous province is not hidden again when this
    // one is occupied.
    m_KeptHidden = nullptr;
    if (occupier == nullptr)
        return;
    if (m_ControllerTag.GetIndex() != m_OwnerTag.GetIndex())
    {
        occupier->SetCountryIndex(m_ControllerTag.GetIndex());
        // In a hidden window the flag is left as it is; it appears when ShowWindow shows the
        // window with its children.
        if (m_Window->IsVisible())
            occupier->Show();
        return;
    }
    occupier->Hide();
    // Remembers the flag because a later Show would reveal it; ShowWindow and ShowSingle hide it
    // again through this pointer.
    m_KeptHidden = occupier;
}

void CProvinceView::ShowPicture(const CProvince& province)
{
    CIcon* terrain = m_Window->FindIcon("terrain");
    CGraphics* graphics = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetGraphics() : nullptr;
    if (terrain == nullptr || graphics == nullptr)
        return;
    // Province 1234 gives gfx/interface/prov_pictures/provimg_1234.dds.
    const std::string path = PICTURE_FOLDER + std::to_string(province.GetProvinceID()) + ".dds";
    std::int64_t length = 0;
    std::int64_t modified = 0;
    C2dObject* picture = nullptr;
    // Many provinces may have no picture of their own, so the file is looked for before an object
    // is created from it. With no file, or no object, the picture of the terrain takes its place,
    // and plains stands in when the template or its terrain is null.
    if (CVirtualFileSystem::GetFileFacts(path, length, modified))
        picture = graphics->CreateAnimated2dObject(PICTURE_SPRITE, path, nullptr);
    if (picture != nullptr)
        terrain->ReplaceObject(picture);
    else
    {
        const CProvinceTemplate* map = province.GetTemplate();
        const CTerrain* type = map != nullptr ? map->GetTerrain() : nullptr;
        terrain->ReplaceSprite(TERRAIN_SPRITE_PREFIX + (type != nullptr ? type->GetKey() : std::string("plains")));
    }
    if (m_Window->IsVisible())
        terrain->Show();
}

void CProvinceView::ShowFigures(const CProvince& province, int intel)
{
    // Just the three figures below hang on this test. The goods are written in either case, since
    // GetGoodsText makes its own decision from the intelligence level.
    if (intel < FULL_INTEL)
    {
        for (const char* name : {"text_partisans", "text_manpower", "text_leadership"})
            SetText(name, "?");
    }
    else
    {
        // The modifier is a floor under the revolt risk and is itself held at zero or more. A risk
        // of 1200 with a modifier of 2500 gives 2500, shown as 2.5% with the colour code; if both
        // are negative the result is zero, without the code.
        const std::int32_t minimum = std::max<std::int32_t>(province.GetModifier().GetValue(0).GetRaw(), 0);
        const std::int32_t risk = std::max(province.GetRevoltRisk().GetRaw(), minimum);
        SetText("text_partisans", (risk > 0 ? ViewColour('Y') : std::string()) + ThousandthsToString(risk, 1) + "%");
        SetText("text_manpower", FigureText(province.GetBaseManpower(), province.GetManpower()));
        SetText("text_leadership", FigureText(province.GetBaseLeadership(), province.GetLeadership()));
    }
    // Same order as GOODS_TEXTS.
    const int goods[] = {GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT};
    for (std::size_t i = 0; i < std::size(goods); ++i)
        SetText(GOODS_TEXTS[i], GetGoodsText(province, goods[i], intel));
}

std::string CProvinceView::GetGoodsText(const CProvince& province, int good, int intel) const
{
    // Tested before the intelligence level, so a province that cannot produce the good reads 0
    // even to a player who knows nothing about it.
    const std::int32_t maximum = province.GetMaxProduction().Get(good).GetRaw();
    if (maximum <= 0)
        return ViewColour('W') + "0";
    // The same limit as FULL_INTEL, written the other way round: 8 hides the figure and 9 shows
    // it. A change to one needs the other changed too.
    if (intel <= 8)
        return ViewColour('Y') + "?" + ViewColour('W');
    const std::int32_t current = const_cast<CProvince&>(province).GetCurrentProduction().Get(good).GetRaw();
    char figure[32];
    // The number and its colour come from different values. The number is GetProduction in
    // thousandths, 2400 reading 2.4, while the colour compares current production with the
    // maximum: 2000 of 3000 gives R, 3000 of 3000 gives G.
    std::snprintf(figure, sizeof figure, "%.1f", static_cast<double>(province.GetProduction(good).GetRaw()) / 1000.0);
    return ViewColour(current < maximum ? 'R' : 'G') + figure;
}

void CProvinceView::ShowStrategicResource(const CProvince& province)
{
    CIcon* icon = m_Window->FindIcon("strategic_resource");
    if (icon == nullptr)
        return;
    const CStrategicResource& resource = province.GetStrategicResource();
    if (!resource.IsValid())
    {
        icon->Hide();
        return;
    }
    const std::string sprite = "GFX_" + resource.GetTag() + "_small";
    CGraphics* graphics = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetGraphics() : nullptr;
    // The sprite type is looked up first, so ReplaceSprite is not called with a name the graphics
    // do not know.
    if (graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        icon->ReplaceSprite(sprite);
    icon->Show();
}

void CProvinceView::ShowAdjacencies(const CProvince& province)
{
    CListBox* list = m_Window->FindListBox("adj");
    if (list == nullptr)
        return;
    const CProvinceTemplate* map = province.GetTemplate();
    const int records = map != nullptr ? static_cast<int>(map->GetAdjacencies().size()) : 0;
    // Rows are reused and the list is fitted to the number of records. With 3 rows and 5 records,
    // rows 3 and 4 are added, each made with its own position as index; with 5 rows and 2 records,
    // the rows from position 2 on are deleted. A missing template counts as no records.
    for (int index = list->GetRowCount(); index < records; ++index)
        list->AddRow(new CAdjMember(m_Shell.GetGui(), m_Shell.GetRootWindow(), index), false);
    if (list->GetRowCount() > records)
        list->DeleteRowsFrom(list->GetOptions()[static_cast<std::size_t>(records)]);
    for (CStandardlistboxItem* row : list->GetOptions())
        if (auto* adjacency = dynamic_cast<CAdjMember*>(row))
            adjacency->Set(province);
    list->Relayout();
    list->Show();
}

void CProvinceView::ShowClaims(const CProvince& province)
{
    COverlappingElementsBox* box = m_Window->FindOverlappingElementsBox("claims");
    if (box == nullptr)
        return;
    // The box is emptied and built anew, since the countries may differ from one province to the
    // next. Appending without this would add to the flags of the province before.
    box->DeleteAll();
    for (const CCountryTag& core : province.GetCores())
    {
        // A core whose tag leads to no country gets no row, so there may be fewer flags than
        // cores.
        if (FindIndexCountry(core.GetIndex()) == nullptr)
            continue;
        auto* row = new CStandardlistboxItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), CLAIM_ROW_TYPE);
        if (CWindow* window = row->GetWindow())
            if (CIcon* flag = window->FindIcon("flag"))
                flag->SetCountryIndex(core.GetIndex());
        box->Append(row, false);
    }
    box->Relayout();
    box->Show();
}

// Gives the countries of the first objective set for this province, or null without one. The
// pointer leads to the objective's own list and not to a copy, so it should be used at once and
// not stored.
const std::vector<int>* CProvinceView::FindAlliedObjective(int provinceId) const
{
    const CCountryTag player = m_Shell.GetPlayerTag();
    for (const SAlliedObjective& objective :
         CCurrentGameState::Get().GetAlliedObjectives().GetAlliedObjectivesSet(player.GetIndex()))
        if (objective.m_Province == provinceId)
            return &objective.m_Countries;
    return nullptr;
}

void CProvinceView::UpdateAlliedObjectives(const CProvince& province)
{
    const std::vector<int>* countries = FindAlliedObjective(province.GetProvinceID());
    const int length = countries != nullptr ? static_cast<int>(countries->size()) : 0;
    if (length != m_AlliedObjectiveCount)
        RebuildAlliedObjectiveFlags(countries);
}

void CProvinceView::RebuildAlliedObjectiveFlags(const std::vector<int>* countries)
{
    // Stored before the test for the box, so a layout without the box does not come back here each
    // frame. It counts the list and not the flags: with 3 countries of which one is unknown, 2
    // flags appear but 3 is stored, matching the length UpdateAlliedObjectives compares.
    m_AlliedObjectiveCount = countries != nullptr ? static_cast<int>(countries->size()) : 0;
    COverlappingElementsBox* box = m_Window->FindOverlappingElementsBox("allied_cooperation");
    if (box == nullptr)
        return;
    box->DeleteAll();
    if (countries != nullptr)
        for (const int country : *countries)
        {
            if (FindIndexCountry(country) == nullptr)
                continue;
            auto* row = new CStandardlistboxItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), CLAIM_ROW_TYPE);
            if (CWindow* window = row->GetWindow())
                if (CIcon* flag = window->FindIcon("flag"))
                    flag->SetCountryIndex(country);
            box->Append(row, false);
        }
    box->Relayout();
    box->Show();
}

// A hidden window is left alone: its rows would show their pips again on
// the map beneath.
void CProvinceView::Update()
{
    if (m_Window == nullptr || !m_Window->IsVisible())
        return;
    for (const char* name : {"buildings_left", "buildings_right"})
        if (CListBox* list = m_Window->FindListBox(name))
            for (CStandardlistboxItem* row : list->GetOptions())
                row->Update();
    const CProvince* province = GetProvince();
    if (province == nullptr)
        return;
    UpdateAlliedObjectives(*province);
    // The background's visibility stands for the panel being open, as in OnOpenCovertOps; the rows
    // of a closed panel are not refreshed.
    if (CWindow* covert = FindSubWindow(COVERT_OPS); covert != nullptr && IsVisibleElement(covert, "cov_ops_bg"))
        if (CListBox* list = covert->FindListBox("cov_ops_list"))
            for (CStandardlistboxItem* row : list->GetOptions())
                row->Update();
    // Stays zero without a player, a valid controller or a spy presence there. The amount is in
    // thousandths and the division drops the rest, so 12750 reads 12.
    std::int64_t points = 0;
    const CCountry* player = GetPlayer();
    if (player != nullptr && province->GetController().IsValid())
        if (const CSpyPresence* presence = player->GetSpyPresence(province->GetController().GetIndex()))
            points = presence->GetCovertPoints().GetRaw();
    if (CWindow* covert = FindSubWindow(COVERT_OPS))
        SetElementText(*covert, "cov_ops_points", std::to_string(points / 1000));
    UpdateWeather(*province);
    UpdateUnderground();
}

// The frame functions count from 1 and SetState from 0, hence the subtraction: frame 1 becomes
// state 0. Day and night are given as states directly. Update has already made sure of the window,
// which is used here without a test.
void CProvinceView::UpdateWeather(const CProvince& province)
{
    const CWeather& weather = province.GetWeather();
    if (CIcon* icon = m_Window->FindIcon("weather_icon"))
        icon->SetState(GetWeatherFrame(CWeather::GetTypeKeyText(weather.GetTypeKey())) - 1);
    if (CIcon* icon = m_Window->FindIcon("ground_status_icon"))
        icon->SetState(GetGroundFrame(weather.GetFrozen().GetRaw(), weather.GetMuddyness().GetRaw()) - 1);
    if (CIcon* icon = m_Window->FindIcon("day_night"))
        icon->SetState(province.IsNightNow() ? 1 : 0);
    if (CIcon* icon = m_Window->FindIcon("wind_status"))
        icon->SetState(GetPercentageFrame(GetWindPercent(weather.GetWindSpeed().GetRaw())) - 1);
    SetText("temperature_txt", FormatTemperature(weather.GetTemperature().GetRaw()));
}

void CProvinceView::OnClose()
{
    // Closing means dropping the selection; this handler does not hide the window itself.
    m_Shell.ClearSelection();
}

void CProvinceView::OnFlag(CButton* button)
{
    if (Setup().IsActive() || button == nullptr)
        return;
    // Both flags share one glue and are told apart by name. The owner's flag goes straight to the
    // diplomacy screen with the selection untouched, while the occupier's first moves the
    // selection to that country's capital.
    if (button->GetName() == "occupier_flag")
    {
        m_Shell.ClearSelection();
        const auto* icon = dynamic_cast<const CIcon*>(button);
        // The country is read from the clicked icon, with the stored controller as the fallback
        // for a button that is not an icon. If the country or its capital is not found, the
        // selection stays empty and the screen is toggled all the same.
        const int shown = icon != nullptr ? icon->GetCountryIndex() : m_ControllerTag.GetIndex();
        const CCountry* country = FindIndexCountry(shown);
        if (CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr)
            m_Shell.AddToSelection(*capital);
    }
    m_Shell.ToggleCountryView(CInGameIdler::DIPLOMACY_SCREEN);
}

void CProvinceView::OnSetCooperation()
{
    if (m_Window == nullptr)
        return;
    // The button is a toggle, and the list's visibility tells whether the panel is open.
    if (IsVisibleElement(m_Window, "cooperation_list"))
    {
        for (const char* panel : COOPERATION_PANEL)
            ShowElement(panel, false);
        return;
    }
    // The covert operations panel gives way to this one, as this one does to it in
    // OnOpenCovertOps, so opening one closes the other.
    ShowSubWindow(COVERT_OPS, false);
    const CCountry* player = GetPlayer();
    const CProvince* province = GetProvince();
    CListBox* list = m_Window->FindListBox("cooperation_list");
    if (player == nullptr || province == nullptr || list == nullptr)
        return;
    std::vector<CCountryTag> candidates;
    for (const CCountryTag& ally : player->GetAllies())
    {
        const CCountry* country = FindTagCountry(ally);
        if (country == nullptr || !country->Exists())
            continue;
        // An ally drops out just when both sides have a valid faction and the two differ; an ally
        // without a faction stays, and a player without one keeps them all. The factions are
        // compared by address, so two equal copies would count as different.
        if (player->GetFaction().IsValid() && country->GetFaction().IsValid() &&
            &player->GetFaction() != &country->GetFaction())
            continue;
        candidates.push_back(ally);
    }
    const int count = static_cast<int>(candidates.size());
    // The list is fitted to the candidates before it is filled, so row k exists for each k below
    // count. With 4 rows and 2 candidates, rows 2 and 3 are deleted; with 1 row and 3 candidates,
    // two are added.
    for (int row = list->GetRowCount(); row < count; ++row)
        list->AddRow(new CAlliedItem(m_Shell, m_Shell.GetRootWindow()), false);
    if (list->GetRowCount() > count)
        list->DeleteRowsFrom(list->GetOptions()[static_cast<std::size_t>(count)]);
    const std::vector<int>* marked = FindAlliedObjective(province->GetProvinceID());
    for (int k = 0; k < count; ++k)
    {
        const CCountryTag& ally = candidates[static_cast<std::size_t>(k)];
        // An ally is marked when its index is in the province's objective; without an objective
        // none is.
        const bool mark = marked != nullptr &&
                          std::find(marked->begin(), marked->end(), ally.GetIndex()) != marked->end();
        if (auto* item = dynamic_cast<CAlliedItem*>(list->GetOptions()[static_cast<std::size_t>(k)]))
            item->Set(*province, mark, ally);
    }
    list->Relayout();
    for (const char* panel : COOPERATION_PANEL)
        ShowElement(panel, true);
}

void CProvinceView::OnOpenCovertOps()
{
    CWindow* covert = FindSubWindow(COVERT_OPS);
    if (covert == nullptr)
        return;
    // A second click closes the panel and leaves the list as it was; it is filled again on the
    // next opening.
    if (IsVisibleElement(covert, "cov_ops_bg"))
    {
        covert->Hide();
        return;
    }
    for (const char* panel : COOPERATION_PANEL)
        ShowElement(panel, false);
    // The panel stays hidden while its list is filled and is shown when the rows are in place.
    covert->Hide();
    if (CListBox* list = covert->FindListBox("cov_ops_list"))
        FillCovertOpsList(m_Shell, *list, GetProvince());
    covert->Show();
}
