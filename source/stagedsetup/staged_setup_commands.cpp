// The staged setup's commands.

#include "stagedsetup/staged_setup_commands.h"

#include "commands/command_members.h"
#include "commands/research_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "stagedsetup/staged_setup_manager.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <algorithm>

namespace
{
// Neutrality is counted in thousandths, so raw 100000 is 100. The bound itself is allowed.
constexpr CFixedPoint MAX_STAGED_NEUTRALITY = CFixedPoint::FromRaw(100000);

CStagedSetupManager& Setup()
{
    return CStagedSetupManager::GetInstance();
}

// Each stage's commands are valid in that stage alone: a change sent in
// another would count in the wrong budget, or land after it was fixed.
bool IsStageRunning(int stage)
{
    // The stage number counts for something while the mode runs, so IsActive is asked along with
    // it.
    return Setup().IsActive() && Setup().GetStage() == stage;
}

bool IsDeploymentRunning()
{
    return IsStageRunning(CStagedSetupManager::STAGE_DEPLOYMENT);
}

bool IsDiplomacyRunning()
{
    return IsStageRunning(CStagedSetupManager::STAGE_DIPLOMACY);
}

bool IsTechnologyRunning()
{
    return IsStageRunning(CStagedSetupManager::STAGE_TECHNOLOGY);
}

// The research days the technology at the level costs the country beyond
// its level now; negative below it.
std::int64_t ResearchCostTo(const CCountryTag& tag, const CTechnology& technology, int level)
{
    // A country without a technology entry also gives 0, so the result alone does not tell that
    // from a change that costs nothing.
    const CCgmTechnologyEntry* entry = Setup().GetTechnologyEntry(tag);
    return entry != nullptr ? Setup().GetResearchCost(*entry, technology, level, true) : 0;
}

// The mode runs and the sender plays the human-led country.
bool IsSentForCountry(const CCommand& command, const CCountryTag& tag)
{
    // The shared gate of the country commands. The tag is tested for validity before it is looked
    // up, and the sender has to control that country, so one player cannot change the setup of
    // another.
    return Setup().IsActive() && tag.IsValid() && Setup().IsHumanCountry(tag) && SenderControls(command, tag);
}

// The country of the sender's player; the null tag for a machine that plays none.
CCountryTag GetSenderCountry(const CCommand& command)
{
    return CCurrentGameState::Get().FindHumanPlayer(command.GetSender()).GetCountry();
}

CProvince* FindStagedProvince(int id)
{
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    // The id is the index into the list. Id 0 is no province, so a list of 100 entries accepts 1
    // to 99; ids from the stream outside that range give null instead of reading past the end.
    if (id <= 0 || id >= static_cast<int>(provinces.size()))
        return nullptr;
    return provinces[static_cast<std::size_t>(id)];
}

const CTechnology* TechnologyAt(int index)
{
    const CTechnologyDataBase& technologies = GetTechnologies();
    // Index 0 is a real technology here, unlike province 0. A number outside the list gives null,
    // which the commands refuse.
    return index >= 0 && index < technologies.GetTechnologyCount() ? technologies.GetTechnology(index) : nullptr;
}

bool IsQueued(const CCountry& country, const CTechnology& technology)
{
    const std::vector<SResearchEntry>& queue = country.GetResearchQueue();
    return std::any_of(queue.begin(), queue.end(), [&technology](const SResearchEntry& entry) {
        // Entries taken off the queue can remain in it, marked as removed, so finding the
        // technology is not enough. Technologies are matched by index, not by address.
        return !entry.m_Removed && entry.m_Technology != nullptr &&
               entry.m_Technology->GetIndex() == technology.GetIndex();
    });
}

void RefreshDiplomacy(const CCountryTag& tag, bool reset = false)
{
    CPlayerScreen::GetCurrent().RefreshDiplomacyView(tag, reset);
}

void RefreshTechnology()
{
    CPlayerScreen::GetCurrent().RefreshCountryView(false);
}

// The technology's level within its levels (1 at most for a one-level
// technology), its progress 0.
void SetStagedLevel(CCountry& country, const CTechnology& technology, int level)
{
    CTechnologyStatus& status = country.GetTechnologyStatus();
    // The level is cut at the top and not at the bottom, so callers must not pass a negative one.
    // Progress is cleared because it belonged to the step from the old level.
    status.SetLevel(technology, std::min(technology.GetMaxLevel(), level), false);
    status.SetProgress(technology, CFixedPoint64());
}

// The size of the province's underground record, in thousandths.
int UndergroundSize(const CProvince& province)
{
    const CProvinceBuilding* underground = province.GetUndergroundBuilding();
    // A full level is 1000. A province without the building counts as size 0.
    return underground != nullptr ? underground->GetSize().GetRaw() : 0;
}

void SettleResearch(CCountry& country)
{
    // The dependencies come first, so that research is shared out again from levels that have
    // already been through the check.
    country.GetTechnologyStatus().CheckDependencies(false);
    ResearchCommandReallocate(country);
}
} // namespace

// --- The stage and the players.

void CCgmSetStageCommand::WriteMembers(CWriter& writer) const
{
    // Members are found by their token when read back, so each one written here needs its case in
    // ReadMember.
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteInt(TOKEN_cgm_stage, m_Stage);
    CCommand::WriteMembers(writer);
}

bool CCgmSetStageCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_cgm_stage: m_Stage = ReadDecimalMember(reader); return true;
    // Tokens unknown here go to the base, which wrote members of its own; without this they would
    // be lost.
    default: return CCommand::ReadMember(reader, token);
    }
}

// During stage 1, for example, 2 is the one value that passes. STAGE_NONE is the upper bound and
// is itself accepted, being the step that follows the last stage.
bool CCgmSetStageCommand::IsValid() const
{
    // Only the stage after the current one: no jump, no way back.
    return IsSentForCountry(*this, m_Country) && m_Stage == Setup().GetStage() + 1 &&
           m_Stage <= CStagedSetupManager::STAGE_NONE;
}

void CCgmSetStageCommand::Execute()
{
    // The stage is noted before confirming, because the confirmation may move the whole setup on.
    const int stage = Setup().GetStage();
    Setup().ConfirmCountry(m_Country, m_Stage);
    // Once the stage has moved, the views of the old one are not refreshed from here. If it
    // stands, the view belonging to the running stage is redrawn to show the confirmation.
    if (Setup().GetStage() != stage)
        return;
    if (stage == CStagedSetupManager::STAGE_DIPLOMACY)
        RefreshDiplomacy(m_Country);
    else if (stage == CStagedSetupManager::STAGE_TECHNOLOGY)
        RefreshTechnology();
}

void CCgmOnPlayerDisconnectCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_player, m_Player);
    CCommand::WriteMembers(writer);
}

bool CCgmOnPlayerDisconnectCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_player)
        return CCommand::ReadMember(reader, token);
    m_Player = ReadDecimalMember(reader);
    return true;
}

bool CCgmOnPlayerDisconnectCommand::IsValid() const
{
    // Only the host may report a lost player, and the setup must itself hold that player's
    // disconnect to be due, so a report for a player it does not expect is refused.
    return Setup().IsActive() && IsSentByHost() && Setup().IsDisconnectDue(m_Player);
}

void CCgmOnPlayerDisconnectCommand::Execute()
{
    Setup().OnPlayerDisconnected(m_Player);
}

// --- Diplomacy.

void CCgmNeutralityChangeCommand::WriteMembers(CWriter& writer) const
{
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteFixedPoint(m_Neutrality, TOKEN_neutrality);
    CCommand::WriteMembers(writer);
}

bool CCgmNeutralityChangeCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_neutrality: reader.ReadFixedPoint(m_Neutrality); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCgmNeutralityChangeCommand::IsValid() const
{
    // Raw values from 0 to 100000 pass, both ends included.
    if (!IsDiplomacyRunning() || !IsSentForCountry(*this, m_Country) || m_Neutrality.GetRaw() < 0 ||
        m_Neutrality.GetRaw() > MAX_STAGED_NEUTRALITY.GetRaw())
        return false;
    const CCgmDiplomacyEntry* entry = Setup().GetDiplomacyEntry(m_Country);
    // The budget is asked about the whole diplomatic state: the new neutrality together with the
    // leave choice already made. CCgmLeaveFactionCommand asks the same with the roles reversed.
    return entry != nullptr && Setup().CanAffordDiplomacy(m_Country, m_Neutrality, entry->m_Leave);
}

void CCgmNeutralityChangeCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    // The floor at 0 is repeated here, so that Execute keeps neutrality from going negative even
    // without a prior IsValid.
    country->SetNeutrality(std::max(m_Neutrality, CFixedPoint()));
    // The effective value has to be brought up to date after the new base value is set, or it
    // would still reflect the old one.
    country->UpdateEffectiveNeutrality();
    RefreshDiplomacy(m_Country);
}

void CCgmAlignmentChangeCommand::WriteMembers(CWriter& writer) const
{
    WriteCountryMember(writer, TOKEN_country, m_Country);
    // The faction's name is written for the reader of the stream only.
    writer.WriteStringMember(TOKEN_faction, "");
    writer.WriteFixedPoint(m_X, TOKEN_x);
    writer.WriteFixedPoint(m_Y, TOKEN_y);
    CCommand::WriteMembers(writer);
}

bool CCgmAlignmentChangeCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    // The name is passed over but must still be consumed, so that the reader reaches the
    // coordinates.
    case TOKEN_faction: reader.SkipValue(); return true;
    case TOKEN_x: reader.ReadFixedPoint(m_X); return true;
    case TOKEN_y: reader.ReadFixedPoint(m_Y); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCgmAlignmentChangeCommand::IsValid() const
{
    return IsDiplomacyRunning() && IsSentForCountry(*this, m_Country);
}

void CCgmAlignmentChangeCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    country->SetAlignmentPosition(m_X, m_Y);
    RefreshDiplomacy(m_Country);
}

void CCgmLeaveFactionCommand::WriteMembers(CWriter& writer) const
{
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteBool(TOKEN_is_leave, m_Leave);
    CCommand::WriteMembers(writer);
}

bool CCgmLeaveFactionCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_is_leave: reader.ReadBool(m_Leave); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCgmLeaveFactionCommand::IsValid() const
{
    if (!IsDiplomacyRunning() || !IsSentForCountry(*this, m_Country))
        return false;
    const CCgmDiplomacyEntry* entry = Setup().GetDiplomacyEntry(m_Country);
    const CCountry* country = m_Country.GetCountry();
    // The country must be in a faction, and the flag must differ from the one recorded, so
    // repeating a choice is refused. The cost is asked for the present neutrality with the new
    // choice.
    return entry != nullptr && country != nullptr && country->GetFaction().IsValid() && entry->m_Leave != m_Leave &&
           Setup().CanAffordDiplomacy(m_Country, country->GetNeutrality(), m_Leave);
}

void CCgmLeaveFactionCommand::Execute()
{
    CCgmDiplomacyEntry* entry = Setup().GetDiplomacyEntry(m_Country);
    const CCountry* country = m_Country.GetCountry();
    if (entry == nullptr || country == nullptr)
        return;
    // The choice is merely recorded here; the country's faction is not changed by this command.
    entry->m_Leave = m_Leave;
    // Vassals follow their overlord's choice both ways, leaving and staying. A vassal without a
    // diplomacy entry is passed over.
    for (const CCountryTag& vassal : country->GetVassals())
        if (CCgmDiplomacyEntry* vassalEntry = Setup().GetDiplomacyEntry(vassal))
            vassalEntry->m_Leave = m_Leave;
    RefreshDiplomacy(m_Country);
}

bool CCgmResetCurrentStageCommand::IsValid() const
{
    // In STAGE_NONE there is no stage left to reset.
    return IsSentForCountry(*this, GetCountry()) && Setup().GetStage() != CStagedSetupManager::STAGE_NONE;
}

void CCgmResetCurrentStageCommand::Execute()
{
    // The stage is read when the command is carried out, so the reset applies to whichever one is
    // running then.
    Setup().ResetStage(GetCountry(), Setup().GetStage());
    RefreshDiplomacy(GetCountry(), true);
}

// --- Technology.

bool CCgmTechResearchClearAllCommand::IsValid() const
{
    return IsTechnologyRunning() && IsSentForCountry(*this, GetCountry());
}

void CCgmTechResearchClearAllCommand::Execute()
{
    const CCgmTechnologyEntry* entry = Setup().GetTechnologyEntry(GetCountry());
    CCountry* country = GetCountry().GetCountry();
    if (entry == nullptr || country == nullptr)
        return;
    const CTechnologyDataBase& technologies = GetTechnologies();
    // Every technology goes back to the country's minimum level, not to 0. One whose index lies
    // past the end of the minimum list gets 0: with three entries, technology 5 does.
    // SetStagedLevel clears the progress as well.
    for (int index = 0; index < technologies.GetTechnologyCount(); ++index)
        if (const CTechnology* technology = technologies.GetTechnology(index))
            SetStagedLevel(*country, *technology,
                           index < static_cast<int>(entry->m_MinimumLevels.size())
                               ? entry->m_MinimumLevels[static_cast<std::size_t>(index)]
                               : 0);
    // The queue is emptied too, so that nothing stays lined up on top of the levels just taken
    // back.
    CStagedSetupManager::EmptyResearchQueue(*country);
    RefreshTechnology();
}

template <class TDerived, int TOKEN>
void TCgmTechnologyCommand<TDerived, TOKEN>::WriteMembers(CWriter& writer) const
{
    WriteCountryMember(writer, TOKEN_country, m_Country);
    // A command without a technology writes no index. The reading side then keeps its null, and
    // IsCountryTechnologyValid turns the command down.
    if (m_Technology != nullptr)
        writer.WriteInt(TOKEN_technology, m_Technology->GetIndex());
    CCommand::WriteMembers(writer);
}

template <class TDerived, int TOKEN>
bool TCgmTechnologyCommand<TDerived, TOKEN>::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    // An index outside the list becomes null here and is refused later, when the command is
    // validated.
    case TOKEN_technology: m_Technology = TechnologyAt(ReadDecimalMember(reader)); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

template <class TDerived, int TOKEN>
bool TCgmTechnologyCommand<TDerived, TOKEN>::IsCountryTechnologyValid() const
{
    // The derived commands ask this before they use GetTechnology() as a reference, so the null
    // test here is what guards them.
    return m_Technology != nullptr && IsTechnologyRunning() && IsSentForCountry(*this, m_Country);
}

// The template's bodies stand in this file, so they are instantiated here for the derived
// commands. A new technology command needs its own line for other files to link against it.
template class TCgmTechnologyCommand<CCgmTechResearchChangeCommand, TOKEN_cgm_research_change>;
template class TCgmTechnologyCommand<CCgmTechResearchResetCommand, TOKEN_cgm_research_reset>;
template class TCgmTechnologyCommand<CCgmTechResearchExecuteStackedCommand, TOKEN_cgm_research_execute_stacked>;
template class TCgmTechnologyCommand<CCgmTechResearchSetProgressCommand, TOKEN_cgm_research_set_progress>;

void CCgmTechResearchChangeCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_level, m_Level);
    // The name without arguments means this class's own instantiation of the template, which
    // writes the country, the technology and then the base members.
    TCgmTechnologyCommand::WriteMembers(writer);
}

bool CCgmTechResearchChangeCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_level)
        return TCgmTechnologyCommand::ReadMember(reader, token);
    m_Level = ReadDecimalMember(reader);
    return true;
}

bool CCgmTechResearchChangeCommand::IsValid() const
{
    // The validity test has to come first, as the later parts use the technology. Levels from 0 to
    // the maximum are accepted, so the command lowers a technology as well as raising it.
    if (!IsCountryTechnologyValid() || m_Level < 0 || m_Level > GetTechnology()->GetMaxLevel() ||
        !GetTechnology()->CanResearch(GetCountry(), m_Level))
        return false;
    // The cost is worked out for GetSetLevel, the level Execute will really set, not for the
    // number sent. For a level below the present one it is negative.
    return Setup().CanAffordResearch(GetCountry(), ResearchCostTo(GetCountry(), *GetTechnology(), GetSetLevel()));
}

int CCgmTechResearchChangeCommand::GetSetLevel() const
{
    // For a one-level technology, 3 becomes 1 and 0 stays 0. Other technologies, and a command
    // without one, keep the number as sent.
    return GetTechnology() != nullptr && GetTechnology()->IsOneLevelOnly() && m_Level > 1 ? 1 : m_Level;
}

void CCgmTechResearchChangeCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    if (country == nullptr || GetTechnology() == nullptr)
        return;
    // Setting the level comes before settling, since the dependencies and the research shares
    // follow from the new level.
    SetStagedLevel(*country, *GetTechnology(), GetSetLevel());
    SettleResearch(*country);
    RefreshTechnology();
}

bool CCgmTechResearchResetCommand::IsValid() const
{
    return IsCountryTechnologyValid();
}

void CCgmTechResearchResetCommand::Execute()
{
    CCgmTechnologyEntry* entry = Setup().GetTechnologyEntry(GetCountry());
    CCountry* country = GetCountry().GetCountry();
    if (entry == nullptr || country == nullptr || GetTechnology() == nullptr)
        return;
    const CTechnology& technology = *GetTechnology();
    // The level is taken before the restore overwrites it, because the queue test below compares
    // against it.
    const int before = country->GetTechnologyStatus().GetLevel(technology);
    Setup().RestoreTechnology(*entry, technology);
    SettleResearch(*country);
    const auto index = static_cast<std::size_t>(technology.GetIndex());
    // The queue entry goes only if the reset really lowered the technology: saved level 2 with 4
    // before drops it, saved level 4 with 4 before keeps it. The index is checked first because
    // the saved list may be shorter than the technology list.
    if (index < entry->m_SavedLevels.size() && entry->m_SavedLevels[index] < before && IsQueued(*country, technology))
        country->RemoveFromResearchQueue(technology);
    RefreshTechnology();
}

bool CCgmTechResearchExecuteStackedCommand::IsValid() const
{
    const CCountry* country = GetCountry().GetCountry();
    // The technology must be waiting in the queue, which is what sets this apart from a plain
    // level change. The country was fetched above but is used only after its null test.
    if (!IsCountryTechnologyValid() || country == nullptr || !IsQueued(*country, *GetTechnology()))
        return false;
    // A queued technology is paid for as one step: at level 2, the cost is that of reaching level
    // 3.
    const int next = country->GetTechnologyStatus().GetLevel(*GetTechnology()) + 1;
    return Setup().CanAffordResearch(GetCountry(), ResearchCostTo(GetCountry(), *GetTechnology(), next));
}

void CCgmTechResearchExecuteStackedCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    if (country == nullptr || GetTechnology() == nullptr)
        return;
    const CTechnology& technology = *GetTechnology();
    // The entry leaves the queue before the level rises, so that the reallocation in
    // SettleResearch no longer counts it. The reference stays good, as the technology belongs to
    // the database and not to the queue.
    country->RemoveFromResearchQueue(technology);
    // At the highest level the cap in SetStagedLevel holds the result, so the sum cannot pass it.
    SetStagedLevel(*country, technology, country->GetTechnologyStatus().GetLevel(technology) + 1);
    SettleResearch(*country);
    RefreshTechnology();
}

void CCgmTechResearchSetProgressCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPoint64(m_Progress, TOKEN_progress);
    TCgmTechnologyCommand::WriteMembers(writer);
}

bool CCgmTechResearchSetProgressCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_progress)
        return TCgmTechnologyCommand::ReadMember(reader, token);
    reader.ReadFixedPoint64(m_Progress);
    return true;
}

// The progress is what the points left buy of the next level.
bool CCgmTechResearchSetProgressCommand::IsValid() const
{
    const CCountry* country = GetCountry().GetCountry();
    // Progress runs from 0 to one whole level, both included.
    if (!IsCountryTechnologyValid() || country == nullptr || m_Progress.GetRaw() < 0 ||
        m_Progress.GetRaw() > CFixedPoint64::ONE)
        return false;
    const int next = country->GetTechnologyStatus().GetLevel(*GetTechnology()) + 1;
    const std::int64_t cost = ResearchCostTo(GetCountry(), *GetTechnology(), next);
    // The product is taken before the division. Divided first, any progress below one whole would
    // be cut to 0. Half a level of a step costing 80 days gives 40, and a step that costs nothing
    // gives 0.
    const std::int64_t bought = cost > 0 ? m_Progress.GetRaw() * cost / CFixedPoint64::ONE : 0;
    return Setup().CanAffordResearch(GetCountry(), bought);
}

void CCgmTechResearchSetProgressCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    if (country == nullptr || GetTechnology() == nullptr)
        return;
    country->GetTechnologyStatus().SetProgress(*GetTechnology(), m_Progress);
    // The level has not changed, so the dependencies need no new check and the shares alone are
    // worked out again.
    ResearchCommandReallocate(*country);
    RefreshTechnology();
}

// --- Deployment.

CCgmTeleportUnitCommand::CCgmTeleportUnitCommand(CUnit& unit, int location) : m_Unit(&unit), m_Location(location) {}

void CCgmTeleportUnitCommand::WriteMembers(CWriter& writer) const
{
    WriteUnitMember(writer, m_Unit);
    writer.WriteInt(TOKEN_location, m_Location);
    CCommand::WriteMembers(writer);
}

bool CCgmTeleportUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit: ReadUnitMember(reader, m_Unit); return true;
    case TOKEN_location: m_Location = ReadDecimalMember(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCgmTeleportUnitCommand::IsValid() const
{
    // The unit is fetched through its reference each time. It may be null, for instance when the
    // command names a unit that is not there.
    const CUnit* unit = m_Unit.Get();
    const CProvince* province = FindStagedProvince(m_Location);
    // The unit's owner stands in for the country, as the command carries none. The null tests come
    // first because the owner is read from the unit.
    if (!IsDeploymentRunning() || unit == nullptr || province == nullptr ||
        !IsSentForCountry(*this, unit->GetOwner()))
        return false;
    const CProvinceTemplate* shape = province->GetTemplate();
    // The last test concerns land: such a province needs a valid owner area. Sea provinces, and
    // those without a template, pass without it.
    return shape == nullptr || !shape->IsLand() || province->GetOwnerArea().IsValid();
}

void CCgmTeleportUnitCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    CProvince* province = FindStagedProvince(m_Location);
    if (unit == nullptr || province == nullptr)
        return;
    // Movement is cancelled before the unit is placed, so that no order given from the old
    // province is left to run on from the new one.
    unit->CancelMovement(true);
    unit->SetLocation(province);
    const CProvinceBuilding* airBase = province->GetAirBaseBuilding();
    const CProvinceBuilding* navalBase = province->GetNavalBaseBuilding();
    // The province's base becomes the unit's own if the building exists and its current size is
    // above 0. Otherwise the unit is moved and its base is not set here, and land units never get
    // that far.
    if (unit->IsAir() && airBase != nullptr && airBase->GetCurrentSize().GetRaw() > 0)
        unit->SetBase(&province->GetAirBase());
    else if (unit->IsNaval() && navalBase != nullptr && navalBase->GetCurrentSize().GetRaw() > 0)
        unit->SetBase(&province->GetNavalBase());
}

void CCgmSetBuildingLevelCommand::WriteMembers(CWriter& writer) const
{
    if (m_Building != nullptr)
        writer.WriteInt(TOKEN_building, m_Building->GetIndex());
    writer.WriteInt(TOKEN_level, m_Level);
    writer.WriteInt(TOKEN_location, m_Location);
    CCommand::WriteMembers(writer);
}

bool CCgmSetBuildingLevelCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_building: m_Building = CBuildingDataBase::GetInstance().GetAt(ReadDecimalMember(reader)); return true;
    case TOKEN_level: m_Level = ReadDecimalMember(reader); return true;
    case TOKEN_location: m_Location = ReadDecimalMember(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCgmSetBuildingLevelCommand::IsValid() const
{
    const CProvince* province = FindStagedProvince(m_Location);
    // Levels from 0 to the building's maximum are accepted. The number is the level wanted, not
    // the number of levels to add.
    if (!IsDeploymentRunning() || m_Building == nullptr || province == nullptr || m_Level < 0 ||
        m_Level > m_Building->GetMaxLevel())
        return false;
    // The command names no country: it is the sender's, which must hold the province.
    const CCountryTag sender = GetSenderCountry(*this);
    // Control decides, not ownership: a country may build in a province it occupies, but not in
    // one of its own that another country controls.
    if (!IsSentForCountry(*this, sender) || province->GetController().GetIndex() != sender.GetIndex())
        return false;
    // Tearing a base down completely is refused while units use it; lowering it to 1 or more is
    // not held up by them.
    if (m_Level == 0 && WouldStrandUnits())
        return false;
    const CCgmDeploymentEntry* entry = Setup().GetDeploymentEntry(sender);
    const CProvinceBuilding* built = province->GetBuilding(m_Building->GetIndex());
    // The size is in thousandths and is cut to whole levels, so 3500 counts as 3.
    const int current = built != nullptr ? built->GetSize().GetRaw() / 1000 : 0;
    return entry != nullptr &&
           Setup().CanAffordDeployment(sender, std::int64_t{m_Level - current} *
                                                   Setup().GetBuildingLevelCost(*entry, *m_Building).GetRaw());
}

bool CCgmSetBuildingLevelCommand::WouldStrandUnits() const
{
    CProvince* province = FindStagedProvince(m_Location);
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // Buildings are compared by address with the database's own entries, which works because
    // ReadMember takes m_Building from that same database.
    const bool air = m_Building == &buildings.GetAirBase();
    // Air and naval bases are the two buildings whose units are looked at, so removing any other
    // building strands nobody.
    if (province == nullptr || (!air && m_Building != &buildings.GetNavalBase()))
        return false;
    // The two bases are of different classes, and the casts give the conditional one common type.
    const CUnitBase& base = air ? static_cast<const CUnitBase&>(province->GetAirBase())
                                : static_cast<const CUnitBase&>(province->GetNavalBase());
    // A unit counts if it stands in this province and is of the base's kind. One that is based
    // here but located elsewhere does not prevent the removal.
    for (const CUnit* unit : base.GetUnits())
        if (unit != nullptr && unit->GetLocation() == province && (air ? unit->IsAir() : unit->IsNaval()))
            return true;
    return false;
}

void CCgmSetBuildingLevelCommand::Execute()
{
    CProvince* province = FindStagedProvince(m_Location);
    if (province == nullptr || m_Building == nullptr)
        return;
    province->SetBuildingLevel(*m_Building, CFixedPoint(m_Level), true);
    // The modifiers are worked out after the level is set, so that they include the new one.
    province->UpdateStaticModifiers();
    Setup().SetRefreshNeeded(true);
    CPlayerScreen::GetCurrent().RequestProvinceRefresh(m_Location, CPlayerScreen::REFRESH_DISPLAY_STATE);
}

void CCgmSetUndergroundCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_location, m_Location);
    writer.WriteBool(TOKEN_is_buildable, m_Create);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    CCommand::WriteMembers(writer);
}

bool CCgmSetUndergroundCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_location: m_Location = ReadDecimalMember(reader); return true;
    case TOKEN_is_buildable: reader.ReadBool(m_Create); return true;
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCgmSetUndergroundCommand::IsValid() const
{
    // Finding the province here is what lets CanCreate and CanRemove use it without a null test.
    // They must not be called before this check.
    if (!IsDeploymentRunning() || FindStagedProvince(m_Location) == nullptr || !IsSentForCountry(*this, m_Country))
        return false;
    // Removal is not put to the budget; it depends on the building and its owner alone.
    if (!m_Create)
        return CanRemove();
    const CCgmDeploymentEntry* entry = Setup().GetDeploymentEntry(m_Country);
    return CanCreate() && entry != nullptr &&
           Setup().CanAffordDeployment(
               m_Country, Setup().GetBuildingLevelCost(*entry, CBuildingDataBase::GetInstance().GetUnderground()).GetRaw());
}

bool CCgmSetUndergroundCommand::CanCreate() const
{
    const CProvince* province = FindStagedProvince(m_Location);
    const CCountry* country = m_Country.GetCountry();
    const CCountry* owner = province->GetOwner().GetCountry();
    // One whole level is the limit: size 1000 blocks a second one, while a province below that can
    // still receive it.
    if (country == nullptr || owner == nullptr || UndergroundSize(*province) >= 1000)
        return false;
    const bool ownOrMajor = country->IsMajor() || province->GetOwner().GetIndex() == m_Country.GetIndex();
    // The province must be held by an enemy of the country and owned by a friend. A minor country
    // is further limited to provinces it owns itself, while a major one may also help its friends.
    return country->IsEnemy(province->GetController()) && owner->IsFriend(m_Country, true) && ownOrMajor;
}

bool CCgmSetUndergroundCommand::CanRemove() const
{
    const CProvince* province = FindStagedProvince(m_Location);
    // Any size above 0 can be removed, even less than a whole level, but only by the country
    // recorded as its owner.
    return UndergroundSize(*province) > 0 &&
           province->GetUndergroundOwner().GetIndex() == m_Country.GetIndex();
}

void CCgmSetUndergroundCommand::Execute()
{
    CProvince* province = FindStagedProvince(m_Location);
    CCountry* country = m_Country.GetCountry();
    if (province == nullptr || country == nullptr)
        return;
    const CBuilding& underground = CBuildingDataBase::GetInstance().GetUnderground();
    if (m_Create)
    {
        // Three records have to agree: the building's level, the owner noted on the province and
        // the country's own list. A change to one of these steps needs its match in the removal
        // below.
        province->SetBuildingLevel(underground, CFixedPoint(1), false);
        province->SetUndergroundOwner(m_Country);
        country->AddUnderground(*province);
    }
    else
    {
        province->SetBuildingLevel(underground, CFixedPoint(), false);
        country->RemoveUnderground(m_Location);
        // The owner is cleared to the null tag, so the province no longer names a country for a
        // building that is gone.
        province->SetUndergroundOwner(CCountryTag());
    }
    // A province may lack a template. Where there is one, it is marked so that the changed
    // buildings can be noticed.
    if (CProvinceTemplate* shape = province->GetTemplate())
        shape->SetBuildingsChanged(true);
    Setup().SetRefreshNeeded(true);
}

void CCgmSetConvoyEscortCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_value, m_Value);
    writer.WriteBool(TOKEN_escorts, m_Escorts);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    CCommand::WriteMembers(writer);
}

bool CCgmSetConvoyEscortCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_value: m_Value = ReadDecimalMember(reader); return true;
    case TOKEN_escorts: reader.ReadBool(m_Escorts); return true;
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCgmSetConvoyEscortCommand::IsValid() const
{
    // The value is the new total, from 0 to MAX_COUNT, both included.
    if (!IsDeploymentRunning() || !IsSentForCountry(*this, m_Country) || m_Value < 0 || m_Value > MAX_COUNT)
        return false;
    const CCgmDeploymentEntry* entry = Setup().GetDeploymentEntry(m_Country);
    const CCountry* country = m_Country.GetCountry();
    if (entry == nullptr || country == nullptr)
        return false;
    // The same flag picks the present count and the unit price, so escorts are never weighed
    // against the price of transports.
    const int current = m_Escorts ? country->GetEscorts() : country->GetTransports();
    const CFixedPoint each = m_Escorts ? Setup().GetEscortCost(*entry) : Setup().GetTransportCost(*entry);
    // The difference is charged: going from 10 to 4 at a raw price of 2000 asks for -12000. The
    // value is widened before the subtraction, so the whole sum is done in 64 bits.
    return Setup().CanAffordDeployment(m_Country, (std::int64_t{m_Value} - current) * each.GetRaw());
}

void CCgmSetConvoyEscortCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    // The count is replaced, not added to, so carrying out the same command twice leaves the same
    // total.
    if (m_Escorts)
        country->SetEscorts(m_Value);
    else
        country->SetTransports(m_Value);
    Setup().SetRefreshNeeded(true);
}
