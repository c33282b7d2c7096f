// The province window's building rows.

#include "screens/province_building_member.h"

#include "application/in_game_idler.h"
#include "commands/construction_commands.h"
#include "country/country.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "map/building.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "net/session.h"
#include "screens/province_view.h"
#include "rules/modifier_key.h"
#include "units/construction.h"
#include "units/unit.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace
{
// Turns the map selection and one building into a button, level pips and posted commands. The row
// keeps a province id; Update looks the province up again, sets the button from the MayBuildIn
// test that a click repeats for each selected province, and draws the frames computed from what
// ReadLevels gathered. Clicks change no level here: they post commands to the session or, while
// the staged setup is active, go through the hooks that Setup returns. The glue member is
// registered with the button as an observer, so DetachButton has to run before either of them
// goes.
constexpr char SHORTCUT_COLOUR_CODE = '\xA7';
constexpr char SHORTCUT_ICON_CODE = '\xA3';
constexpr int FULL_VIEW_INTEL = 6;
constexpr int LOW_INFRASTRUCTURE = 200;

// Bytes from 0x80 up are refused before isalnum can judge them by locale, so a shortcut is never
// one byte cut out of a multi-byte character. The cast keeps the argument non-negative, as isalnum
// requires.
bool IsShortcutCharacter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x80 && std::isalnum(byte) != 0;
}

bool IsIconNameCharacter(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x80 && (std::isalpha(byte) != 0 || c == '_');
}

// The position after the escape that starts at the index.
std::size_t SkipEscape(const std::string& name, std::size_t at)
{
    // The clamp covers a colour code that is the name's last byte, where at + 2 would lie past the
    // end.
    if (name[at] == SHORTCUT_COLOUR_CODE)
        return std::min(name.size(), at + 2);
    // An icon name has no terminator: it runs to the first byte that is neither a letter nor an
    // underscore, so a digit right after it counts as ordinary text again.
    std::size_t end = at + 1;
    while (end < name.size() && IsIconNameCharacter(name[end]))
        ++end;
    return end;
}

bool IsControlledBy(const CProvince& province, const CCountry& country)
{
    return province.GetController().IsValid() && province.GetController().GetIndex() == country.GetTag().GetIndex();
}

CProvince* AsProvince(CSelectable* object)
{
    // The type is tested before the cast. A null result means "not a province", and the selection
    // loops skip such objects.
    return object != nullptr && object->GetSelectableType() == CSelectable::TYPE_PROVINCE
               ? dynamic_cast<CProvince*>(object)
               : nullptr;
}

int GetBuiltLevel(const CBuilding& building, const CProvince& province)
{
    // Sizes are stored in thousandths and cut to whole levels, so 2999 is level 2; a province
    // without a record of the building is at level 0.
    const CProvinceBuilding* built = province.GetBuilding(building.GetIndex());
    return built != nullptr ? static_cast<int>(built->GetSize().GetRaw() / 1000) : 0;
}

// A base with a level that holds units of its kind.
bool HoldsBasedUnits(const CProvinceBuilding* record, const CUnitBase& base, bool air)
{
    if (record == nullptr || record->GetSize().GetRaw() <= 0)
        return false;
    for (const CUnit* unit : base.GetUnits())
        if (unit != nullptr && (air ? unit->IsAir() : unit->IsNaval()))
            return true;
    return false;
}
} // namespace

// Scans from the left and stops at the first free character. With "A" already taken, "Air Base"
// gives the shortcut "i", the highlighted name "A§Yi§Wr Base" and a taken list of "Ai". When
// nothing is free, the name comes back unmarked and the list is unchanged.
SShortcutName MarkShortcutLetter(const std::string& name, std::string& taken)
{
    std::size_t at = 0;
    while (at < name.size())
    {
        const char c = name[at];
        if (c == SHORTCUT_COLOUR_CODE || c == SHORTCUT_ICON_CODE)
        {
            // Escapes are stepped over whole; otherwise the Y of a colour code or a letter of an
            // icon's name could be picked, and marking it would break the escape.
            at = SkipEscape(name, at);
            continue;
        }
        if (!IsShortcutCharacter(c) || taken.find(c) != std::string::npos)
        {
            ++at;
            continue;
        }
        taken.push_back(c);
        SShortcutName marked;
        marked.m_Shortcut = std::string(1, c);
        marked.m_Highlighted =
            name.substr(0, at) + SHORTCUT_COLOUR_CODE + 'Y' + c + SHORTCUT_COLOUR_CODE + 'W' + name.substr(at + 1);
        return marked;
    }
    return {name, ""};
}

std::vector<int> ComputeLevelPipFrames(const SBuildingLevels& levels)
{
    // A negative maximum is raised to 0 first, since casting it to size_t would ask for an
    // enormous vector.
    std::vector<int> frames(static_cast<std::size_t>(std::max(levels.m_MaxLevel, 0)), 0);
    const bool fullView =
        levels.m_Intel >= FULL_VIEW_INTEL || (levels.m_Infrastructure && levels.m_Intel >= 1);
    if (fullView)
    {
        for (int level = 1; level <= levels.m_MaxLevel; ++level)
        {
            // The tests run from the highest threshold down, so each level gets the first state
            // that fits. With maximum 5, size 3, current 2.5 and one queued, the frames are 1, 1,
            // 2, 3, 0: level 3 is above 2.5 and so damaged, level 4 is under construction, level 5
            // is hidden.
            int& frame = frames[static_cast<std::size_t>(level - 1)];
            if (level > levels.m_Size + levels.m_Queued)
                frame = 0;
            else if (level > levels.m_Size)
                frame = 3;
            else if (level > levels.m_Current)
                frame = 2;
            else
                frame = 1;
        }
        return frames;
    }
    if (levels.m_Infrastructure && levels.m_InfrastructureValue < LOW_INFRASTRUCTURE)
        return frames;
    // A building whose maximum level is 0 has no first pip to set, hence the check for an empty
    // vector.
    if (!frames.empty() && levels.m_Size > 0)
        frames[0] = 1;
    return frames;
}

// The letter is claimed in the initialiser list, before the window is checked, so a row without a
// window still uses one up. On both early returns m_Button stays null, which the other methods
// test for.
CBuildingMember::CBuildingMember(CInGameIdler& shell, C3dObjectGroup* parent, const CBuilding& building,
                                 std::string& taken)
    : CStandardlistboxItem(shell.GetGui(), parent, WINDOW_TYPE), m_Shell(shell), m_Building(building),
      m_Name(MarkShortcutLetter(building.GetName(), taken)), m_Glue(this)
{
    m_Glue.m_OnClick = &CBuildingMember::OnClick;
    m_Glue.m_OnRightClicked = &CBuildingMember::OnRightClick;
    if (m_Window == nullptr)
        return;
    m_Button = m_Window->FindIcon(BUTTON);
    if (m_Button == nullptr)
        return;
    m_Button->ReplaceSprite(SPRITE_PREFIX + building.GetKey());
    m_Button->AddObserver(&m_Glue);
    if (!m_Name.m_Shortcut.empty())
        m_Button->SetShortcut(m_Name.m_Shortcut);
}

CBuildingMember::~CBuildingMember()
{
    DetachButton();
}

void CBuildingMember::DestroyWindow()
{
    DetachButton();
    CStandardlistboxItem::DestroyWindow();
}

// Clearing the pointer makes a second call do nothing, so DestroyWindow followed by the destructor
// removes the observer once.
void CBuildingMember::DetachButton()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    m_Button = nullptr;
}

// Keeps the id instead of the pointer, with 0 standing for no province, so that GetProvince asks
// the game state afresh on each call.
void CBuildingMember::SetProvince(const CProvince* province)
{
    m_ProvinceId = province != nullptr ? province->GetProvinceID() : 0;
}

CProvince* CBuildingMember::GetProvince() const
{
    return m_ProvinceId != 0 ? FindGameStateProvince(m_ProvinceId) : nullptr;
}

bool CBuildingMember::MayBuildIn(const CCountry& country, const CBuilding& building, const CProvince& province,
                                 bool staged)
{
    return IsControlledBy(province, country) &&
           (staged ? country.CanPlaceBuilding(building, province) : country.IsBuildingAllowed(building, province));
}

// The two bases are recognised by address, as the very objects the building database holds, while
// infrastructure is recognised by its modifier index. The bases count only units of the matching
// kind; infrastructure counts whatever stands in the province.
bool CBuildingMember::KeepsLastLevel(const CBuilding& building, const CProvince& province)
{
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    if (&building == &buildings.GetAirBase())
        return HoldsBasedUnits(province.GetAirBaseBuilding(), province.GetAirBase(), true);
    if (&building == &buildings.GetNavalBase())
        return HoldsBasedUnits(province.GetNavalBaseBuilding(), province.GetNavalBase(), false);
    return building.GetModifierDefinition().GetIndex() == MODIFIER_INFRASTRUCTURE && !province.GetUnits().IsEmpty();
}

IProvinceSetupHooks& CBuildingMember::Setup() const
{
    static IProvinceSetupHooks inactive;
    return m_View != nullptr ? m_View->Setup() : inactive;
}

bool CBuildingMember::IsBuildable() const
{
    const CCountry* player = FindTagCountry(m_Shell.GetPlayerTag());
    const CProvince* shown = GetProvince();
    const bool staged = Setup().IsActive();
    if (player == nullptr || shown == nullptr || (staged && Setup().HasLocalPlayerConfirmed()))
        return false;
    // With at most one object selected, the shown province decides. With more, one suitable
    // province is enough to enable the button, which is why the click handlers test each province
    // again.
    if (m_Shell.GetSelectionCount() <= 1)
        return MayBuildIn(*player, m_Building, *shown, staged);
    for (CSelectable* object : m_Shell.GetSelection())
        if (const CProvince* province = AsProvince(object))
            if (MayBuildIn(*player, m_Building, *province, staged))
                return true;
    return false;
}

SBuildingLevels CBuildingMember::ReadLevels(const CProvince& province) const
{
    SBuildingLevels levels;
    // The cap at PIP_COUNT keeps the frames within the icons the row can draw, so a building with
    // 12 levels shows its first 10.
    levels.m_MaxLevel = std::min(m_Building.GetMaxLevel(), PIP_COUNT);
    const CCountryTag player = m_Shell.GetPlayerTag();
    levels.m_Intel = province.GetIntelLevel(player.GetIndex());
    levels.m_Infrastructure = m_Building.GetModifierDefinition().GetIndex() == MODIFIER_INFRASTRUCTURE;
    levels.m_InfrastructureValue = static_cast<int>(province.GetInfrastructure().GetRaw());
    if (const CProvinceBuilding* built = province.GetBuilding(m_Building.GetIndex()))
    {
        levels.m_Size = static_cast<int>(built->GetSize().GetRaw() / 1000);
        levels.m_Current = static_cast<double>(built->GetCurrentSize().GetRaw()) / 1000.0;
    }
    if (const CCountry* country = FindTagCountry(player))
        for (const auto& construction : country->GetConstructions())
            if (construction->IsBuilding() && construction->GetLocation() == &province &&
                static_cast<const CBuildingConstruction&>(*construction).GetBuilding() == &m_Building)
                levels.m_Queued += construction->GetSize();
    return levels;
}

void CBuildingMember::Update()
{
    if (m_Button != nullptr)
    {
        // Enable and Disable are called only when the state differs, as this runs every frame.
        if (IsBuildable())
        {
            if (m_Button->IsDisabled())
                m_Button->Enable();
        }
        else if (!m_Button->IsDisabled())
            m_Button->Disable();
    }
    const CProvince* province = GetProvince();
    // An empty vector makes ShowPips hide every pip, which clears the row when its province is
    // gone.
    ShowPips(province != nullptr ? ComputeLevelPipFrames(ReadLevels(*province)) : std::vector<int>());
}

void CBuildingMember::ShowPips(const std::vector<int>& frames)
{
    if (m_Window == nullptr)
        return;
    for (int pip = 0; pip < PIP_COUNT; ++pip)
    {
        CIcon* icon = m_Window->FindIcon("plupp_" + std::to_string(pip));
        if (icon == nullptr)
            continue;
        // Pips count from 0 and levels from 1, so pip 0 shows level 1. Pips past the end of the
        // frames are hidden like frame 0.
        const int frame = pip < static_cast<int>(frames.size()) ? frames[static_cast<std::size_t>(pip)] : 0;
        if (frame == 0)
        {
            icon->Hide();
            continue;
        }
        // Frame 0 has been dealt with above, so frames 1 to 3 become the icon's states 0 to 2.
        icon->SetState(frame - 1);
        icon->Show();
    }
}

void CBuildingMember::OnClick()
{
    CSession* session = m_Shell.GetSession();
    const CCountry* player = FindTagCountry(m_Shell.GetPlayerTag());
    if (session == nullptr || player == nullptr || GetProvince() == nullptr)
        return;
    if (Setup().IsActive())
        return PostSetupLevelsUp(*player);
    for (CSelectable* object : m_Shell.GetSelection())
    {
        const CProvince* province = AsProvince(object);
        if (province != nullptr && MayBuildIn(*player, m_Building, *province))
            session->PostCommand(std::make_unique<CConstructBuildingCommand>(player->GetTag(), &m_Building,
                                                                             province->GetProvinceID(), 1));
    }
}

// The points left are spent province by province: a province the rest
// cannot pay for is skipped, a level given back pays for the next.
void CBuildingMember::PostSetupLevelsUp(const CCountry& player)
{
    IProvinceSetupHooks& setup = Setup();
    // The balance is read once and then tracked locally, so that one click over several provinces
    // takes its own earlier posts into account. With 5 points and a level cost of 2000 (2 points),
    // two provinces are raised, 1 point is left and a third is skipped.
    std::int64_t points = setup.GetPoints();
    const std::int64_t levelCost = setup.GetLevelCost(m_Building);
    const bool restore = m_Shell.IsControlKeyDown();
    for (CSelectable* object : m_Shell.GetSelection())
    {
        const CProvince* province = AsProvince(object);
        if (province == nullptr || !MayBuildIn(player, m_Building, *province, true))
            continue;
        const int level = GetBuiltLevel(m_Building, *province);
        // The maximum stops only a plain click; with Control the target is the saved level, which
        // may lie below the current one.
        if (!restore && level >= m_Building.GetMaxLevel())
            continue;
        const int target = restore ? setup.GetSavedLevel(m_Building, *province) : level + 1;
        if (target == level)
            continue;
        // The cost is negative when the target is lower: going from level 3 to 1 at 2000 gives -4,
        // so the subtraction below adds 4 points. Such a change skips the affordability test.
        const std::int64_t cost = levelCost * (target - level) / 1000;
        if (target > level && points < cost)
            continue;
        setup.PostSetBuildingLevel(m_Building, province->GetProvinceID(), target);
        points -= cost;
    }
}

void CBuildingMember::OnRightClick(CButton*)
{
    IProvinceSetupHooks& setup = Setup();
    const CCountry* player = FindTagCountry(m_Shell.GetPlayerTag());
    if (!setup.IsActive() || setup.HasLocalPlayerConfirmed() || player == nullptr)
        return;
    for (CSelectable* object : m_Shell.GetSelection())
    {
        const CProvince* province = AsProvince(object);
        // Only control of the province is required here, not MayBuildIn, because whether a
        // building may be added has no bearing on taking a level away.
        if (province == nullptr || !IsControlledBy(*province, *player))
            continue;
        const int lowered = GetBuiltLevel(m_Building, *province) - 1;
        if (lowered < 0)
            continue;
        // Compares the level after lowering: with a saved level of 3, going from 4 to 3 passes,
        // but 3 to 2 needs MayRemove.
        if (!setup.MayRemove(m_Building) && lowered < setup.GetSavedLevel(m_Building, *province))
            continue;
        if (lowered == 0 && KeepsLastLevel(m_Building, *province))
            continue;
        setup.PostSetBuildingLevel(m_Building, province->GetProvinceID(), lowered);
    }
}
