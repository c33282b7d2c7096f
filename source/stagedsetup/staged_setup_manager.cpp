// The staged setup's manager: its queries, its templates and settings files
// and its players.

#include "stagedsetup/staged_setup_manager.h"

#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/session_door.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "stagedsetup/staged_setup_commands.h"
#include "vfs/file.h"

#include <algorithm>

namespace
{
// Reads the templates and settings of the staged setup, answers queries on its per-country
// records, and moves the stage on as players confirm. The loaders fill the template list, the
// default index and the per-building flags that the query methods then read. Player entries are
// matched to the game state's human players by id, and country records by the tag's index. Both a
// confirmation and a disconnect mark entries as confirmed; when none is left unconfirmed,
// AdvanceStage clears the marks, stores the new stage and starts its work. The mode must be active
// before players are added, because OnPlayerAdded ignores them otherwise.
constexpr const char* MANAGER_LOG_SOURCE = "Cgm";
constexpr std::string_view TEMPLATE_PREFIX = "template_";
constexpr const char* DEFAULT_TEMPLATE = "default";

// A text reader over the file; null when there is none.
std::unique_ptr<CReader> OpenStagedSetupFile(const std::string& path)
{
    try
    {
        // An empty path or a missing file falls through to the null return. A CFileException while
        // opening ends the same way, so callers have one failure to test; other exception types
        // pass through.
        if (!path.empty() && CFile::Exists(path))
            return std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
    }
    catch (const CFileException&)
    {
    }
    return nullptr;
}

// Linear search by country index; the first match wins. Every pointer in the list must be
// non-null, since it is dereferenced unchecked. The list's unique_ptr owns the result, which keeps
// its address when the vector grows.
template <class TEntry>
TEntry* FindEntryOf(const std::vector<std::unique_ptr<TEntry>>& entries, const CCountryTag& tag)
{
    for (const std::unique_ptr<TEntry>& entry : entries)
        if (entry->m_Tag.GetIndex() == tag.GetIndex())
            return entry.get();
    return nullptr;
}

// The first tag of a war side is taken as its leader; an empty side has none, so front() is not
// reached.
bool IsLeaderOf(const std::vector<CCountryTag>& side, const CCountryTag& leader)
{
    return !side.empty() && side.front().GetIndex() == leader.GetIndex();
}
} // namespace

CStagedSetupManager& CStagedSetupManager::GetInstance()
{
    static CStagedSetupManager instance;
    return instance;
}

CStagedSetupManager::CStagedSetupManager() = default;

bool CStagedSetupManager::HasLocalPlayerConfirmed() const
{
    const int id = CCurrentGameState::Get().GetLocalHumanPlayer().GetId();
    if (id == CHumanPlayer::NO_PLAYER)
        return false;
    // A local player without an entry falls out of the loop and counts as not confirmed.
    for (const CCgmPlayerEntry& entry : m_Players)
        if (entry.m_PlayerId == id)
            return entry.m_Confirmed;
    return false;
}

int CStagedSetupManager::GetTechnologyStageLevel(const CCountryTag& tag, const CTechnology& technology) const
{
    const CCgmTechnologyEntry* entry = GetTechnologyEntry(tag);
    // The size test also covers an entry whose minimum levels are still empty: any index then
    // gives 0 instead of reading past the end.
    if (entry == nullptr || technology.GetIndex() < 0 ||
        technology.GetIndex() >= static_cast<int>(entry->m_MinimumLevels.size()))
        return 0;
    return entry->m_MinimumLevels[static_cast<std::size_t>(technology.GetIndex())];
}

void CStagedSetupManager::ClearTemplates()
{
    m_Templates.clear();
    // The default is kept as an index into the list, so it has to be dropped together with the
    // list or it would point into the next file's templates.
    m_DefaultTemplate = -1;
    m_TemplatesFile.clear();
}

bool CStagedSetupManager::LoadTemplates(const std::string& path)
{
    const std::unique_ptr<CReader> reader = OpenStagedSetupFile(path);
    // When the file cannot be opened the second overload never runs, so the remembered file name
    // and the templates stay as they were.
    return reader && LoadTemplates(*reader, path);
}

bool CStagedSetupManager::LoadTemplates(CReader& reader, const std::string& path)
{
    m_TemplatesFile = path;
    bool failed = false;
    while (reader.NextMember())
    {
        const std::string key(reader.GetKeyText());
        // A key shorter than the prefix also compares unequal, so the substr below starts at most
        // at the key's end. "template_GER" gives a template named "GER".
        if (key.compare(0, TEMPLATE_PREFIX.size(), TEMPLATE_PREFIX) != 0)
        {
            // The block is passed over and the blocks after it still read;
            // the file counts as failed.
            CreateLogStream(MANAGER_LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
                << "Syntax Error in " << path << " near line " << reader.GetLine() << ", token " << key << std::endl;
            // The reader must move past the unknown value, or the next NextMember would start
            // inside it.
            reader.SkipValue();
            failed = true;
            continue;
        }
        CCGMTemplate entry(key.substr(TEMPLATE_PREFIX.size()));
        reader.ReadBlock(entry);
        m_Templates.push_back(std::move(entry));
    }
    // Templates read before or after a bad block stay in the list and can still be found by name;
    // only the default index is left unset by this call.
    if (failed)
        return false;
    const CCGMTemplate* found = FindTemplate(DEFAULT_TEMPLATE);
    if (found == nullptr)
    {
        CreateLogStream(MANAGER_LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "Error: default template not found in " << path << std::endl;
        return false;
    }
    // FindTemplate returns a pointer into the vector, so the difference from data() is the
    // position: the third template gives 2. An index stays usable when a later push_back moves the
    // elements, where the pointer would not.
    m_DefaultTemplate = static_cast<int>(found - m_Templates.data());
    return true;
}

bool CStagedSetupManager::LoadSettings(const std::string& path)
{
    const std::unique_ptr<CReader> reader = OpenStagedSetupFile(path);
    if (!reader)
        return false;
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // The flags are sized to the building types and start as destroyable. A second load with the
    // same count keeps the earlier flags, so a file changes only the types it names.
    if (m_Destroyable.size() != static_cast<std::size_t>(buildings.GetCount()))
        m_Destroyable.assign(static_cast<std::size_t>(buildings.GetCount()), 1);
    // Each break below leaves only the switch; the loop goes on until the reader has no more
    // members.
    while (reader->NextMember())
        switch (reader->GetKey())
        {
        case TOKEN_officers_ratio: reader->ReadFixedPoint(m_OfficersRatio); break;
        case TOKEN_theory_decay_months: reader->ReadInt(m_TheoryDecayMonths); break;
        case TOKEN_practice_decay_months: reader->ReadInt(m_PracticeDecayMonths); break;
        case TOKEN_unit_cost_mult: reader->ReadBlock(m_UnitCostMult); break;
        case TOKEN_extra_practice_decay: reader->ReadBlock(m_ExtraPracticeDecay); break;
        case TOKEN_destroyable_buildings:
            // A value that is not a block is reported and skipped, and the flags keep their
            // values. The method still returns true, which says only that the file was opened.
            if (!reader->IsValueBlock())
            {
                reader->ReportMalformed();
                reader->SkipValue();
                break;
            }
            while (reader->NextMemberOfBlock())
            {
                const CBuilding* type = buildings.FindByName(reader->GetKeyText());
                bool destroyable = false;
                // The text has to be read before SkipValue moves past it. Only exactly "yes" sets
                // the flag; any other text clears it.
                const bool yes = reader->GetValueText() == "yes";
                reader->SkipValue();
                destroyable = yes;
                // A name that matches no building type is ignored, but its value has already been
                // consumed, so the following names still read correctly.
                if (type != nullptr && type->IsValid() && type->GetIndex() >= 0 &&
                    type->GetIndex() < static_cast<int>(m_Destroyable.size()))
                    m_Destroyable[static_cast<std::size_t>(type->GetIndex())] = destroyable ? 1 : 0;
            }
            reader->Take();
            break;
        default: reader->SkipValue(); break;
        }
    return true;
}

const CCGMTemplate* CStagedSetupManager::FindTemplate(const std::string& name) const
{
    // With duplicate names the earliest one read wins, for the default template too.
    for (const CCGMTemplate& entry : m_Templates)
        if (entry.GetName() == name)
            return &entry;
    return nullptr;
}

const CCGMTemplate* CStagedSetupManager::GetTemplate(const std::string& tagOrName) const
{
    if (const CCGMTemplate* own = FindTemplate(tagOrName))
        return own;
    // The range check covers both -1, when no default was found, and an index beyond the current
    // list.
    if (m_DefaultTemplate < 0 || m_DefaultTemplate >= static_cast<int>(m_Templates.size()))
        return nullptr;
    return &m_Templates[static_cast<std::size_t>(m_DefaultTemplate)];
}

bool CStagedSetupManager::IsDestroyable(int buildingType) const
{
    // A type outside the flags counts as destroyable, which includes every type as long as no
    // settings have been loaded.
    if (buildingType < 0 || buildingType >= static_cast<int>(m_Destroyable.size()))
        return true;
    return m_Destroyable[static_cast<std::size_t>(buildingType)] != 0;
}

bool CStagedSetupManager::IsHumanCountry(const CCountryTag& tag) const
{
    if (!m_Active || !tag.IsValid())
        return false;
    const std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
    return std::any_of(players.begin(), players.end(), [&tag](const CHumanPlayer& player) {
        return !player.IsNull() && player.GetCountry().GetIndex() == tag.GetIndex();
    });
}

CCgmDiplomacyEntry* CStagedSetupManager::GetDiplomacyEntry(const CCountryTag& tag) const
{
    return FindEntryOf(m_DiplomacyEntries, tag);
}

CCgmTechnologyEntry* CStagedSetupManager::GetTechnologyEntry(const CCountryTag& tag) const
{
    return FindEntryOf(m_TechnologyEntries, tag);
}

CCgmDeploymentEntry* CStagedSetupManager::GetDeploymentEntry(const CCountryTag& tag) const
{
    return FindEntryOf(m_DeploymentEntries, tag);
}

int CStagedSetupManager::GetStagePoints(int stage) const
{
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry();
    // The template is required for all three stages: without one the budget is 0 even if the
    // country's entry holds points. Only the diplomacy budget comes from the template itself; the
    // other two are read from the entries.
    const CCGMTemplate* found = GetTemplate(tag.ToString());
    if (found == nullptr)
        return 0;
    switch (stage)
    {
    case STAGE_DIPLOMACY: return found->GetDiplomacy().m_TotalPoints;
    case STAGE_TECHNOLOGY:
    {
        const CCgmTechnologyEntry* entry = GetTechnologyEntry(tag);
        return entry != nullptr ? entry->m_Points : 0;
    }
    case STAGE_DEPLOYMENT:
    {
        const CCgmDeploymentEntry* entry = GetDeploymentEntry(tag);
        return entry != nullptr ? entry->m_TotalPoints : 0;
    }
    default: return 0;
    }
}

int CStagedSetupManager::GetRemainingPoints(int stage) const
{
    // STAGE_NONE equals STAGE_COUNT, so asking after the last stage gives 0 rather than indexing
    // past the array.
    if (stage < 0 || stage >= STAGE_COUNT)
        return 0;
    return m_RemainingPoints[static_cast<std::size_t>(stage)];
}

void CStagedSetupManager::SetRemainingPoints(int stage, int points)
{
    // Overspending is stored as 0, so the remaining points are never negative.
    if (stage >= 0 && stage < STAGE_COUNT)
        m_RemainingPoints[static_cast<std::size_t>(stage)] = std::max(points, 0);
}

CFixedPoint CStagedSetupManager::GetRemainingPointsFraction(int stage) const
{
    const int total = GetStagePoints(stage);
    if (total <= 0)
        return CFixedPoint();
    // Widened to 64 bits so the multiplication by 1000 cannot overflow an int. With 30 points left
    // of 40 this is 30000 / 40 = 750, the raw value of 0.750; the division drops any remainder.
    // The clamp holds the result at 1.000 when more points are left than the budget.
    const std::int64_t fraction = std::int64_t{GetRemainingPoints(stage)} * 1000 / total;
    return CFixedPoint::FromRaw(static_cast<int>(std::clamp<std::int64_t>(fraction, 0, 1000)));
}

bool CStagedSetupManager::IsLeavingFactionWar(const CWar& war, const CCountryTag& tag) const
{
    const CCountry* country = tag.GetCountry();
    const CCgmDiplomacyEntry* entry = GetDiplomacyEntry(tag);
    // The country must still belong to the faction, because the leader is looked up through it;
    // once it has left, the answer is false.
    if (country == nullptr || entry == nullptr || !entry->m_Leave || !country->GetFaction().IsValid())
        return false;
    const CList<CCountryTag>& members = country->GetFaction().GetMembers();
    if (members.IsEmpty())
        return false;
    // The faction's first member is taken as its leader. The war counts only if that leader heads
    // the same side the country fights on, so a war the country leads itself, or one led by
    // another member, does not match.
    const CCountryTag leader = *members.begin();
    if (war.IsAttacker(tag))
        return IsLeaderOf(war.GetAttackers(), leader);
    return war.IsDefender(tag) && IsLeaderOf(war.GetDefenders(), leader);
}

std::vector<CCountryTag>& CStagedSetupManager::GetPendingMembers(const CFaction& faction)
{
    for (auto& [key, members] : m_PendingMembers)
        if (key == &faction)
            return members;
    // Adding a faction can move the vector's elements, so a reference returned earlier must not be
    // held across a call that may name a new faction.
    m_PendingMembers.emplace_back(&faction, std::vector<CCountryTag>());
    return m_PendingMembers.back().second;
}

CCgmPlayerEntry* CStagedSetupManager::FindPlayer(int playerId)
{
    // The pointer goes into the vector itself and is valid only until another player entry is
    // added.
    for (CCgmPlayerEntry& entry : m_Players)
        if (entry.m_PlayerId == playerId)
            return &entry;
    return nullptr;
}

void CStagedSetupManager::CreatePlayerEntries()
{
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
        OnPlayerAdded(player);
}

void CStagedSetupManager::OnPlayerAdded(const CHumanPlayer& player)
{
    // The id check makes repeated calls harmless: a player who already has an entry keeps it with
    // its confirmation.
    if (!m_Active || player.IsNull() || FindPlayer(player.GetId()) != nullptr)
        return;
    CCgmPlayerEntry entry;
    entry.m_PlayerId = player.GetId();
    entry.m_PlayerName = player.GetName();
    entry.m_CountryName = player.GetCountry().GetName();
    m_Players.push_back(std::move(entry));
}

bool CStagedSetupManager::IsDisconnectDue(int playerId) const
{
    const auto entry = std::find_if(m_Players.begin(), m_Players.end(),
                                    [playerId](const CCgmPlayerEntry& player) { return player.m_PlayerId == playerId; });
    // Turns false once OnPlayerDisconnected has cleared the connected flag.
    return entry != m_Players.end() && entry->m_Connected &&
           CCurrentGameState::Get().FindHumanPlayer(playerId).IsNull();
}

void CStagedSetupManager::UpdatePlayers()
{
    CSession* session = GetGameSession();
    if (!m_Started || session == nullptr || !session->HasAuthority())
        return;
    for (const CCgmPlayerEntry& entry : m_Players)
    {
        // The entry stays connected until the disconnect is applied, so the test would hold again
        // on each frame in between; the list of posted ids prevents a second command.
        if (!IsDisconnectDue(entry.m_PlayerId) ||
            std::find(m_PostedDisconnects.begin(), m_PostedDisconnects.end(), entry.m_PlayerId) !=
                m_PostedDisconnects.end())
            continue;
        m_PostedDisconnects.push_back(entry.m_PlayerId);
        session->PostCommand(std::make_unique<CCgmOnPlayerDisconnectCommand>(entry.m_PlayerId));
    }
}

void CStagedSetupManager::ConfirmCountry(const CCountryTag& tag, int nextStage)
{
    bool confirmed = false;
    // Several players may lead the same country; one call confirms them all.
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
        if (!player.IsNull() && player.GetCountry().GetIndex() == tag.GetIndex())
            if (CCgmPlayerEntry* entry = FindPlayer(player.GetId()))
            {
                entry->m_Confirmed = true;
                confirmed = true;
            }
    // A country with no player entry must not move the stage, even if everyone else has confirmed
    // already.
    if (confirmed && AreAllConfirmed())
        AdvanceStage(nextStage);
}

void CStagedSetupManager::OnPlayerDisconnected(int playerId)
{
    CCgmPlayerEntry* entry = FindPlayer(playerId);
    if (entry == nullptr)
        return;
    // The leaver may have been the last one awaited, so the stage is tested here as well. From
    // stage 2 this moves to 3; at 3 nothing more advances.
    entry->m_Confirmed = true;
    entry->m_Connected = false;
    if (AreAllConfirmed() && m_Stage < STAGE_NONE)
        AdvanceStage(m_Stage + 1);
}

bool CStagedSetupManager::AreAllConfirmed() const
{
    // True for an empty list, so both callers first make sure that they found an entry.
    return std::all_of(m_Players.begin(), m_Players.end(), [](const CCgmPlayerEntry& entry) { return entry.m_Confirmed; });
}

void CStagedSetupManager::ClearConfirmations()
{
    for (CCgmPlayerEntry& entry : m_Players)
        if (entry.m_Connected)
            entry.m_Confirmed = false;
}

void CStagedSetupManager::AdvanceStage(int nextStage)
{
    ClearConfirmations();
    const int previous = m_Stage;
    // A value above 3 is cut to STAGE_NONE. The old stage is saved first because ApplyStageChange
    // needs both: the old one as its argument and the new one in the member.
    m_Stage = std::min(nextStage, static_cast<int>(STAGE_NONE));
    ApplyStageChange(previous);
}
