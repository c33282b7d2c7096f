// The saved game: the game state's top-level keys in their fixed order, their
// reading with every id, index and count checked, loading with a copy of the
// running game to fall back on, and the new game set up from history.

#include "gamestate/game_state.h"
#include "institutions/victory_conditions.h"

#include "ai/orv_ai_record.h"
#include "combat/combat_manager.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/battle_plan_store.h"
#include "gamestate/history_database.h"
#include "gamestate/session_door.h"
#include "gamestate/strat_warfare_statistics.h"
#include "institutions/faction.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/binary_lexer.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/scenario.h"
#include "units/construction.h"
#include "units/unit.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/memory_stream.h"
#include "vfs/stream.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>

namespace
{
// The identity types of run-time objects: 4712 plus a machine's slot.
constexpr std::uint32_t FIRST_RUN_TIME_TYPE = 4712;

// The machine whose run-time identities this one hands out: the session's,
// or without one yet (a game loaded before its session is made) the
// registry's own, so that a load still raises the counter over the saved
// identities and new ones never meet an object of the save.
std::uint32_t MachineSlot()
{
    const CSession* session = GetGameSession();
    return session != nullptr ? static_cast<std::uint32_t>(session->GetMachineId())
                              : static_cast<std::uint32_t>(CIdRegistry::GetInstance().GetMachineId());
}

// A key of decimal digits only, as provinces are keyed.
bool IsNumberKey(std::string_view key)
{
    if (key.empty())
        return false;
    for (const char c : key)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A key of three capitals or digits, as countries are keyed.
bool IsTagKey(std::string_view key)
{
    if (key.size() != CCountryTag::LETTER_COUNT)
        return false;
    for (const char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The `faction` block: each member keyed by the keyword of a faction in play.
class CFactionsBlock : public CPersistent
{
public:
    explicit CFactionsBlock(const std::vector<CFaction*>& factions) : m_Factions(factions) {}
    void WriteMembers(CWriter& writer) const override
    {
        for (const CFaction* faction : m_Factions)
            if (faction->GetToken() > 0)
                writer.WriteObjectMember(faction->GetToken(), *faction);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        for (CFaction* faction : m_Factions)
            if (faction->GetToken() == token)
            {
                faction->ReadSavedBlock(reader);
                return true;
            }
        reader.SkipValue();
        return true;
    }

private:
    const std::vector<CFaction*>& m_Factions;
};

// The shared generator's state: `random` = { `index` = N `data` = { words } },
// so that a load sets it as it stood instead of replaying every draw.
class CRandomStateBlock : public CPersistent
{
public:
    CRandomStateBlock() = default;
    explicit CRandomStateBlock(const CMersenneTwister& generator)
        : m_Words(generator.GetState().begin(), generator.GetState().end()), m_Index(generator.GetIndex())
    {
    }
    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteInt(TOKEN_index, m_Index);
        WriteIntVector(writer, TOKEN_data, m_Words);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        if (token == TOKEN_index)
            reader.ReadInt(m_Index);
        else if (token == TOKEN_data)
        {
            m_Words.clear();
            ReadIntVector(reader, m_Words);
        }
        else
            reader.SkipValue();
        return true;
    }
    // False, the generator unchanged, unless the block held a whole state.
    bool MakeGenerator(CMersenneTwister& generator) const
    {
        if (m_Words.size() != CMersenneTwister::STATE_SIZE)
            return false;
        std::array<std::int32_t, CMersenneTwister::STATE_SIZE> words{};
        std::copy(m_Words.begin(), m_Words.end(), words.begin());
        return generator.SetState(words, m_Index);
    }

private:
    std::vector<int> m_Words;
    int m_Index = -1;
};

// A save that gives only the seed and the draw count (an older one) has its
// draws replayed at the load. The replay is bounded: beyond years of play on
// the largest map it would hold the load up for seconds, and a hostile count
// for minutes. Every save written now gives the generator's words instead.
constexpr std::int32_t MAX_REPLAYED_DRAWS = 1 << 28;

// The top-level identities are the highest of each run-time type.
bool IsRunTimeType(std::uint32_t type)
{
    return type >= FIRST_RUN_TIME_TYPE && type < FIRST_RUN_TIME_TYPE + CIdRegistry::HIGHEST_ID_COUNT;
}

std::unique_ptr<CReader> MakeSaveReader(CByteBuffer& buffer, const std::string& name)
{
    const CByteVector& bytes = buffer.GetBytes();
    const bool binary = bytes.size() >= 4 && bytes[0] == (TOKEN_date & 0xFF) && bytes[1] == (TOKEN_date >> 8) &&
                        bytes[2] == (TOKEN_EQUALS & 0xFF) && bytes[3] == (TOKEN_EQUALS >> 8);
    auto* stream = new CMemoryStream(&buffer, binary ? CStream::TYPE_BINARY : CStream::TYPE_TEXT, false);
    stream->SetPath(name);
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(stream, true))
                           : static_cast<CLexer*>(new CTextLexer(stream, true));
    return std::make_unique<CReader>(CReader::UNNAMED_SESSION, lexer);
}
} // namespace

void CGameState::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_date, m_Date.ToString());
    const std::string& scenario = m_Scenario != nullptr ? m_Scenario->GetName() : m_ScenarioName;
    if (!scenario.empty())
        writer.WriteStringMember(TOKEN_scenario, scenario);
    writer.WriteStringMember(TOKEN_player, m_LocalTag.GetLetters());
    if (!m_Multiplayer)
    {
        const CSession* session = GetGameSession();
        const CHumanPlayer* local = &m_NullPlayer;
        for (const CHumanPlayer& player : m_Players)
            if (session != nullptr && player.GetId() == session->GetMachineId())
            {
                local = &player;
                break;
            }
        local->WriteAutomation(writer);
    }
    writer.WriteInt(TOKEN_rebel, m_RebelCounter);
    writer.WriteInt(TOKEN_convoy, m_ConvoyCounter);
    writer.WriteInt(TOKEN_theatre, m_TheatreCounter);
    writer.WriteInt(TOKEN_unit, CUnit::GetCounter());
    writer.WriteInt(TOKEN_leader, static_cast<int>(std::min<std::uint32_t>(CLeader::GetNextId(), INT32_MAX)));
    writer.WriteObjectMember(TOKEN_flags, m_GlobalFlags);
    writer.WriteObjectMember(TOKEN_gameplaysettings, m_GamePlaySettings);
    writer.WriteObjectMember(TOKEN_victory_conditions, *m_VictoryConditions);
    writer.WriteInt(TOKEN_seed, GetRandomSeed());
    writer.WriteInt(TOKEN_count, GetRandomCount());
    writer.WriteObjectMember(TOKEN_random, CRandomStateBlock(GetGlobalRandomGenerator()));
    // What the next tick compares: the state at the start of the last hour's
    // update, not the state now.
    WriteIntVector(writer, TOKEN_checksum, m_Checksums);
    writer.WriteInt(TOKEN_ai_seed, m_AISeed);
    // Only the machine that runs the computer players draws from most of the
    // streams: like the players' records, their progress is no part of the
    // game the machines share.
    if (!m_WritingSharedGame && !m_Multiplayer)
        if (const std::vector<int> streams = GetAIStreamProgress(); !streams.empty())
            WriteIntVector(writer, TOKEN_ai_streams, streams);

    // The identities constructions keep for their items are not registered
    // yet: the top of each range raises its type's slot, so that a game
    // taken up never hands them out again.
    CIdRegistry::CHighestIds highest;
    CIdRegistry::GetInstance().GetHighestIds(highest);
    ForEachReservedRange([&highest](const SReservedIds& range) {
        if (!IsRunTimeType(range.m_Type) || range.m_Last > INT32_MAX)
            return;
        CID& slot = highest[range.m_Type - FIRST_RUN_TIME_TYPE];
        if (range.m_Last > std::int64_t{slot.GetId()})
            slot = CID(range.m_Type, static_cast<std::uint32_t>(range.m_Last));
    });
    // Where this machine's computer players run a game of one machine, its
    // counter stands above identities handed out to objects gone since or
    // reserved by orders that were refused: a loaded game goes on numbering
    // where the saving one stood. (Every machine of a multiplayer game
    // saves alike, so there only the objects' identities count.)
    const CIdRegistry& registry = CIdRegistry::GetInstance();
    const bool computerPlayers = !m_AIs.empty() || !m_AIRecords.empty();
    if (computerPlayers && !m_Multiplayer && !m_WritingSharedGame && registry.GetMachineId() < highest.size() &&
        registry.GetCounter() <= INT32_MAX)
    {
        CID& own = highest[registry.GetMachineId()];
        if (registry.GetCounter() > own.GetId())
            own = CID(FIRST_RUN_TIME_TYPE + registry.GetMachineId(), registry.GetCounter());
    }
    for (const CID& id : highest)
        if (id.GetId() != 0)
        {
            writer.WriteMemberName(TOKEN_id);
            writer.WriteId(id);
        }
    WriteRebelFactions(writer);
    m_EventRecords.Write(writer);

    for (std::size_t id = 1; id < m_Provinces.size(); ++id)
        if (m_Provinces[id] != nullptr)
            writer.WriteMember(std::to_string(id), *m_Provinces[id]);
    for (std::size_t index = 1; index < m_Countries.size(); ++index)
        if (m_Countries[index] != nullptr)
            writer.WriteMember(m_Countries[index]->GetTag().GetLetters(), *m_Countries[index]);
    WriteSunkShips(writer);
    // Always written: reading the game queues updates of its own, which the
    // running game's requests replace.
    writer.WriteMemberName(TOKEN_intel_updates);
    writer.BeginBlock();
    if (!m_ProvinceUpdates.empty())
    {
        writer.WriteIndent(writer.GetDepth());
        for (const int id : m_ProvinceUpdates)
        {
            writer.WriteToken(CToken(std::to_string(id), TOKEN_NUMBER));
            writer.WriteToken(TOKEN_SPACE);
        }
        writer.WriteNewline();
    }
    writer.EndBlock();
    writer.WriteObjectMember(TOKEN_weather, m_WeatherManager);
    writer.WriteObjectMember(TOKEN_faction, CFactionsBlock(m_Factions));
    WriteDiplomacy(writer);
    m_Combat->SetLastBattleFigures(m_LastBattleFigures);
    writer.WriteObjectMember(TOKEN_combat, *m_Combat);
    WriteWars(writer);
    writer.WriteObjectMember(TOKEN_income_statistics, *m_IncomeStatistics);
    writer.WriteObjectMember(TOKEN_nation_size_statistics, *m_NationSizeStatistics);
    writer.WriteObjectMember(TOKEN_inflation_statistics, *m_InflationStatistics);
    m_AlliedObjectives.Write(writer);
    m_SelectionGroups.Write(writer);
    WriteWaitingCommands(writer);
    WriteAIRecords(writer);
    writer.WriteMemberName(TOKEN_strategic_warfare);
    writer.BeginBlock();
    m_StratWarfare->Write(writer);
    writer.EndBlock();
    m_BattlePlans->Write(writer);
}

bool CGameState::ReadMember(CReader& reader, int token)
{
    const std::string_view key = reader.GetKeyText();
    const auto fail = [&](const std::string& reason) {
        if (m_LoadError.empty())
            m_LoadError = reason + " (" + reader.GetPath() + ", line " + std::to_string(reader.GetLine()) + ")";
        reader.SkipValue();
        return true;
    };
    if (IsNumberKey(key))
    {
        int id = 0;
        std::from_chars(key.data(), key.data() + key.size(), id);
        CProvince* province = id > 0 ? GetProvince(id) : nullptr;
        if (province == nullptr || !reader.IsValueBlock())
            return fail("province " + std::string(key) + " is no province of the map");
        reader.ReadBlock(*province);
        return true;
    }
    if (IsTagKey(key))
    {
        const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(key);
        CCountry* country = tag.IsValid() ? GetCountry(tag.GetIndex()) : nullptr;
        if (country == nullptr || !reader.IsValueBlock())
            return fail("country " + std::string(key) + " is no country of the game");
        reader.ReadBlock(*country);
        return true;
    }
    switch (token)
    {
    case TOKEN_date:
        m_Date.FromString(reader.ReadString());
        return true;
    case TOKEN_player:
        m_SavedPlayer = CCountryTag::FromText(reader.ReadString());
        return true;
    case TOKEN_start_date:
        m_StartDate.FromString(reader.ReadString());
        return true;
    case TOKEN_scenario:
    {
        // The name is one folder name: it names the scenario's files.
        const std::string name = reader.ReadString();
        if (!name.empty() && !CVirtualFileSystem::IsPlainName(name))
            return fail("scenario " + name + " is no plain name");
        m_ScenarioName = name;
        // In play at once: its victory conditions stand before the save's
        // choices among them are read.
        SetScenario(name.empty() ? nullptr : CScenarioList::GetInstance().FindByName(name));
        return true;
    }
    case TOKEN_ai:
    case TOKEN_controller:
    case TOKEN_automate_trade:
    case TOKEN_automate_sliders:
    case TOKEN_automate_tech_sliders:
        if (m_Multiplayer)
            reader.SkipValue();
        else
            GetLocalHumanPlayer().ReadAutomationMember(reader, token);
        return true;
    case TOKEN_rebel:
    case TOKEN_convoy:
    case TOKEN_theatre:
    case TOKEN_unit:
    case TOKEN_leader:
    {
        const int counter = reader.ReadInt();
        if (counter < 1)
            return fail("counter " + std::string(key) + " below 1");
        if (token == TOKEN_rebel)
            m_RebelCounter = counter;
        else if (token == TOKEN_convoy)
            m_ConvoyCounter = counter;
        else if (token == TOKEN_theatre)
            m_TheatreCounter = counter;
        else if (token == TOKEN_unit)
            // Units read before the key have raised the counter above their
            // identities; it never falls below them.
            CUnit::SetCounter(std::max(counter, CUnit::GetCounter()));
        else
            CLeader::SetNextId(static_cast<std::uint32_t>(counter));
        return true;
    }
    case TOKEN_flags: reader.ReadBlock(m_GlobalFlags); return true;
    case TOKEN_victory_conditions: reader.ReadBlock(*m_VictoryConditions); return true;
    case TOKEN_gameplaysettings: reader.ReadBlock(m_GamePlaySettings); return true;
    case TOKEN_seed: SetRandomSeed(reader.ReadInt()); return true;
    case TOKEN_count: SetRandomCount(reader.ReadInt()); return true;
    case TOKEN_random:
    {
        if (!reader.IsValueBlock())
            return fail("the random generator's state is no block");
        CRandomStateBlock block;
        reader.ReadBlock(block);
        CMersenneTwister generator;
        if (block.MakeGenerator(generator))
            m_ReadRandom = generator;
        else if (m_LoadError.empty())
            m_LoadError = "the random generator's state is not 624 words and an index from 0 to 623 (" +
                          reader.GetPath() + ", line " + std::to_string(reader.GetLine()) + ")";
        return true;
    }
    case TOKEN_ai_seed: reader.ReadInt(m_AISeed); return true;
    case TOKEN_ai_streams:
        m_ReadAIStreams.clear();
        ReadIntVector(reader, m_ReadAIStreams);
        return true;
    case TOKEN_checksum:
        m_SavedChecksums.clear();
        ReadIntVector(reader, m_SavedChecksums);
        return true;
    case TOKEN_id:
    {
        CID id;
        if (!reader.ReadId(id) || !IsRunTimeType(id.GetType()))
            return fail("identity entry of no run-time type");
        if (id.GetType() == FIRST_RUN_TIME_TYPE + MachineSlot() && id.GetId() != 0)
            CIdRegistry::GetInstance().SetMachineId(id.GetId(), static_cast<std::uint16_t>(MachineSlot()));
        return true;
    }
    case TOKEN_rebel_faction:
        if (!reader.IsValueBlock())
            return fail("a rebel faction is no block");
        if (!ReadRebelFaction(reader) && m_LoadError.empty())
            m_LoadError = "a rebel faction names no rebel type or no province of the map (" + reader.GetPath() +
                          ", line " + std::to_string(reader.GetLine()) + ")";
        return true;
    case TOKEN_faction:
    {
        CFactionsBlock factions(m_Factions);
        reader.ReadBlock(factions);
        return true;
    }
    case TOKEN_battle_plan: m_BattlePlans->ReadBlock(reader); return true;
    case TOKEN_sunk_ships:
        if (!ReadSunkShips(reader) && m_LoadError.empty())
            m_LoadError = "a sunk ship of no country (" + reader.GetPath() + ", line " + std::to_string(reader.GetLine()) + ")";
        return true;
    case TOKEN_weather:
        reader.ReadBlock(m_WeatherManager);
        if (m_WeatherManager.HasBadProvince())
            m_LoadError = "a weather front names no province of the map (" + reader.GetPath() + ", line " +
                          std::to_string(reader.GetLine()) + ")";
        return true;
    case TOKEN_combat:
        m_Combat->GetHistory().SetEntryCheck([this](const CCombatHistoryEntry& entry) {
            return entry.GetKind() >= 1 && entry.GetKind() <= 6 && GetProvince(entry.GetLocation()) != nullptr &&
                   entry.GetLocation() > 0;
        });
        reader.ReadBlock(*m_Combat);
        m_Combat->GetHistory().SetEntryCheck(nullptr);
        if (m_Combat->HasReadFailed() && m_LoadError.empty())
            m_LoadError = "a battle names no province of the map (" + reader.GetPath() + ", line " +
                          std::to_string(reader.GetLine()) + ")";
        if (m_Combat->HasReadLastBattle())
            m_LastBattleFigures = m_Combat->GetLastBattleFigures();
        return true;
    case TOKEN_intel_updates:
    {
        std::vector<int> ids;
        ReadIntVector(reader, ids);
        for (const int id : ids)
            if (id != ALL_PROVINCES && (id <= 0 || GetProvince(id) == nullptr))
            {
                if (m_LoadError.empty())
                    m_LoadError = "an intelligence update names no province of the map (" + reader.GetPath() +
                                  ", line " + std::to_string(reader.GetLine()) + ")";
                return true;
            }
        m_SavedProvinceUpdates = ids;
        return true;
    }
    case TOKEN_income_statistics: reader.ReadBlock(*m_IncomeStatistics); return true;
    case TOKEN_nation_size_statistics: reader.ReadBlock(*m_NationSizeStatistics); return true;
    case TOKEN_inflation_statistics: reader.ReadBlock(*m_InflationStatistics); return true;
    case TOKEN_allied_objectives:
        if (!m_AlliedObjectives.Read(reader, static_cast<int>(m_Provinces.size())))
            return fail("allied objectives name no province or country");
        return true;
    case TOKEN_strategic_warfare:
        m_StratWarfare->Clear();
        m_StratWarfare->Read(reader, m_Date);
        return true;
    case TOKEN_selectionGroups:
        if (!m_SelectionGroups.ReadEntry(reader))
            return fail("selection groups of no country");
        return true;
    case TOKEN_computer_player:
    {
        if (!reader.IsValueBlock())
            return fail("a computer player's record is no block");
        auto record = std::make_unique<COrvAIRecord>();
        reader.ReadBlock(*record);
        if (record->m_Tag.IsValid())
            m_AIRecords.push_back(std::move(record));
        return true;
    }
    case TOKEN_commandlist:
    {
        if (!reader.IsValueBlock())
            return fail("the waiting commands are no block");
        // An unknown or broken command is logged and passed over by the
        // list's reader; the others still run.
        CCommandFactory factory;
        ReadCommandList(reader, m_SavedCommands, factory);
        return true;
    }
    default:
        if (m_EventRecords.ReadMember(reader, token, GetCountryCount(), m_LoadError))
            return true;
        // Unknown keys are skipped whole.
        if (!ReadDiplomacyMember(reader, token))
            reader.SkipValue();
        return true;
    }
}

// The file's members up to its end. A "}" that closes no block, and a value
// that runs into the end of the input (a file cut short), fail the load.
void CGameState::ReadTopLevel(CReader& reader)
{
    m_ReadDate = false;
    m_ReadCountry = false;
    m_ReadProvince = false;
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            return;
        if (next == TOKEN_CLOSE_BRACE)
        {
            m_LoadError = "a \"}\" closes no block near line " + std::to_string(reader.GetLine());
            return;
        }
        reader.NextMember();
        const std::string_view key = reader.GetKeyText();
        if (reader.GetKey() == TOKEN_date)
            m_ReadDate = true;
        else if (IsNumberKey(key))
            m_ReadProvince = true;
        else if (IsTagKey(key))
            m_ReadCountry = true;
        ReadMember(reader, reader.GetKey());
        if (reader.GetLexer().GetTokenType() == TOKEN_END_OF_INPUT)
        {
            if (m_LoadError.empty())
                m_LoadError = "the save ends inside a value";
            return;
        }
    }
}

// The commands not yet executed, in the order they would run: those of the
// loaded game not yet posted, then the session's.
void CGameState::WriteWaitingCommands(CWriter& writer) const
{
    CCommandList waiting;
    for (const auto& command : m_SavedCommands)
        waiting.push_back(command->Clone(command->GetSourceName()));
    if (CSession* session = GetGameSession(); session != nullptr && !m_WritingSharedGame)
        session->GetEndpoint().CopyWaitingCommands(waiting);
    // A ping is the clock's own bookkeeping: the loading machine's clock
    // posts its own.
    std::erase_if(waiting, [](const auto& command) { return command->GetType() == TOKEN_client_ping; });
    // The stamps belong to the session that carried them: the loading
    // machine's session stamps the commands anew when it posts them.
    for (auto& command : waiting)
    {
        command->SetTickStamp(CCommand::UNSTAMPED);
        command->SetIdentity(0);
        command->SetSender(0);
    }
    if (waiting.empty())
        return;
    writer.WriteMemberName(TOKEN_commandlist);
    writer.BeginBlock();
    WriteCommandList(writer, waiting);
    writer.EndBlock();
}

void CGameState::ForEachReservedRange(const std::function<void(const SReservedIds&)>& visit) const
{
    std::vector<SReservedIds> ranges;
    for (const CCountry* country : m_Countries)
        if (country != nullptr)
            for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
            {
                ranges.clear();
                construction->GetReservedIds(ranges);
                for (const SReservedIds& range : ranges)
                    visit(range);
            }
}

// A save whose identity entries stop short of a construction's ranges
// still never hands their identities out again: this machine's counter and
// the unit counter stand above every range.
void CGameState::RaiseCountersOverReservedIds() const
{
    const std::uint32_t own = FIRST_RUN_TIME_TYPE + MachineSlot();
    ForEachReservedRange([own](const SReservedIds& range) {
        if (range.m_Last < 1 || range.m_Last > INT32_MAX)
            return;
        const auto last = static_cast<std::uint32_t>(range.m_Last);
        if (range.m_Type == CUnit::ID_TYPE)
            CUnit::RaiseCounter(CID(CUnit::ID_TYPE, last));
        else if (range.m_Type == own && last > CIdRegistry::GetInstance().GetCounter())
            CIdRegistry::GetInstance().SetMachineId(last, static_cast<std::uint16_t>(MachineSlot()));
    });
}

bool CGameState::ReadSavedGame(CReader& reader, std::string& error)
{
    Reset();
    // This machine's identities go on from the save's entry, and from the
    // first without one (the saving game had handed none out), not from
    // where a game played before in this program stood.
    CIdRegistry::GetInstance().RestartCounter();
    m_VictoryConditions->ClearChoices();
    m_LoadedGame = true;
    CHistoryDataBase::GetInstance().Clear();
    m_RebelCounter = 1;
    m_ConvoyCounter = 1;
    m_TheatreCounter = 1;
    CUnit::SetCounter(1);
    SetLoadingFlag();
    m_StrategicResourceAccess.RebuildStrategicResourceProvinces(m_Provinces);
    m_LoadError.clear();
    m_SavedPlayer = CCountryTag();
    m_ReadRandom.reset();
    m_ReadAIStreams.clear();
    m_SavedChecksums.clear();
    m_SavedProvinceUpdates.reset();
    m_ReadingSave = true;
    try
    {
        ReadTopLevel(reader);
    }
    catch (const CException& exception)
    {
        m_LoadError = "Failed to load save file File exception: " + exception.GetText();
    }
    catch (const std::exception& exception)
    {
        m_LoadError = std::string("Failed to load save file ") + exception.what();
    }
    m_ReadingSave = false;
    // Reading the provinces, countries and relations asked for updates of
    // its own; the running game's requests are the save's.
    if (m_SavedProvinceUpdates)
        m_ProvinceUpdates = *m_SavedProvinceUpdates;
    if (m_LoadError.empty() && (reader.HasErrors() || reader.GetLexer().HasFailed()))
    {
        // The reader's own list names each bad token and its line.
        std::string errors = reader.GetErrorText();
        while (!errors.empty() && errors.back() == '\n')
            errors.pop_back();
        m_LoadError = "the save has errors near line " + std::to_string(reader.GetLine()) +
                      (errors.empty() ? "" : ": " + errors);
    }
    RestoreGlobalRandom();
    SyncChecksumsWithRandom();
    // The list is only compared with the keeper's: any two entries stand.
    if (m_SavedChecksums.size() == CHECKSUM_RANDOM_SEED + 1)
        m_Checksums = m_SavedChecksums;
    if (m_LoadError.empty())
    {
        RaiseCountersOverReservedIds();
        // The scenario decides which provinces and events are in play.
        SetScenario(m_ScenarioName.empty() ? nullptr : CScenarioList::GetInstance().FindByName(m_ScenarioName));
        // The access levels are the save's: counting them again here could
        // only raise them above what the running game holds until its next day.
        RebuildStrategicResources(false);
        RestoreEventCandidates();
        // A save holds the receivers' sources; the givers' lists follow them.
        CCountry::RebuildTechnologyShares(m_Countries);
        RestoreAIStreamProgress(m_ReadAIStreams);
        for (CCountry* country : m_Countries)
            if (country != nullptr)
                country->TakeSavedUsedUnitNames();
    }
    m_ReadAIStreams.clear();
    error = m_LoadError;
    m_LoadedGame = error.empty();
    // The fronts point at their provinces, and the provinces' units stand in
    // their saved order, at once, so that a game restored after a failed load
    // goes on as before too.
    if (m_LoadedGame)
    {
        m_WeatherManager.PointFronts();
        for (CProvince* province : m_Provinces)
            if (province != nullptr)
                province->RestoreUnitOrder();
    }
    if (!error.empty())
        LOG(LOG_CATEGORY_ERROR) << "Failed to load save file " << reader.GetPath() << ": " << error << std::endl;
    return error.empty();
}

void CGameState::RestoreGlobalRandom()
{
    if (m_ReadRandom)
    {
        GetGlobalRandomGenerator() = *m_ReadRandom;
        m_ReadRandom.reset();
        return;
    }
    // An older save: the draws are replayed from the seed.
    const std::int32_t count = GetRandomCount();
    if (count >= 0 && count <= MAX_REPLAYED_DRAWS)
        RestoreRandom();
    else if (m_LoadError.empty())
        m_LoadError = "the random draw count " + std::to_string(count) + " is outside 0 to " +
                      std::to_string(MAX_REPLAYED_DRAWS) + " and the save holds no random state to take instead";
}

std::string CGameState::GetMissingWorldParts() const
{
    const auto any = [](const auto& list) {
        return std::any_of(list.begin() + (list.empty() ? 0 : 1), list.end(), [](const auto* item) { return item != nullptr; });
    };
    std::vector<std::string> missing;
    if (!m_ReadDate)
        missing.push_back("date");
    if (!m_ReadCountry && any(m_Countries))
        missing.push_back("countries");
    if (!m_ReadProvince && any(m_Provinces))
        missing.push_back("provinces");
    std::string text;
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i == 0 ? "" : i + 1 == missing.size() ? " or " : ", ") + missing[i];
    return text;
}

bool CGameState::LoadSavedGameBytes(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                    std::string& error)
{
    CByteBuffer buffer(bytes.data(), bytes.size());
    return LoadSavedGameBuffer(buffer, name, error);
}

// The running game's state that a reset changes and no save carries: how
// the game is to be taken up, the clock, the view's leftovers, the derived
// resource lists and the leader counter.
struct CGameState::SUnsavedState
{
    explicit SUnsavedState(const CGameState& state)
        : m_NewGame(state.m_NewGame),
          m_LoadedGame(state.m_LoadedGame),
          m_Loading(state.IsLoadingFlagSet()),
          m_Speed(state.m_Speed),
          m_ClockAccumulator(state.m_ClockAccumulator),
          m_SupplyDirty(state.m_SupplyDirty),
          m_OutOfSyncNoticed(state.m_OutOfSyncNoticed),
          m_AIPassDone(state.m_AIPassDone),
          m_StagedSetup(state.m_StagedSetup),
          m_ProvinceUpdates(state.m_ProvinceUpdates),
          m_TraitFilters(state.m_TraitFilters),
          m_StrategicResourceAccess(state.m_StrategicResourceAccess),
          m_LeaderCounter(CLeader::GetNextId())
    {
    }
    void PutBack(CGameState& state) const
    {
        state.m_NewGame = m_NewGame;
        state.m_LoadedGame = m_LoadedGame;
        if (m_Loading)
            state.SetLoadingFlag();
        else
            state.ClearLoadingFlag();
        state.m_Speed = m_Speed;
        state.m_ClockAccumulator = m_ClockAccumulator;
        state.m_SupplyDirty = m_SupplyDirty;
        state.m_OutOfSyncNoticed = m_OutOfSyncNoticed;
        state.m_AIPassDone = m_AIPassDone;
        state.m_StagedSetup = m_StagedSetup;
        state.m_ProvinceUpdates = m_ProvinceUpdates;
        state.m_TraitFilters = m_TraitFilters;
        state.m_StrategicResourceAccess = m_StrategicResourceAccess;
        CLeader::SetNextId(m_LeaderCounter);
    }

    bool m_NewGame;
    bool m_LoadedGame;
    bool m_Loading;
    int m_Speed;
    float m_ClockAccumulator;
    bool m_SupplyDirty;
    bool m_OutOfSyncNoticed;
    bool m_AIPassDone;
    bool m_StagedSetup;
    std::vector<int> m_ProvinceUpdates;
    CTraitFilters m_TraitFilters;
    CStrategicResourceAccess m_StrategicResourceAccess;
    std::uint32_t m_LeaderCounter;
};

// A failed load reads the running game back from a copy of it taken first.
// The history database is in no save: the running game's is set aside whole
// while a fresh one serves the load, and what the load clears of it is
// cleared only once the load has succeeded.
bool CGameState::LoadSavedGameBuffer(CByteBuffer& buffer, const std::string& name, std::string& error)
{
    CByteBuffer backup;
    WriteSavedGameInto(backup, true);
    const SUnsavedState unsaved(*this);
    std::unique_ptr<CHistoryDataBase> history = CHistoryDataBase::ReleaseInstance();
    bool loaded = false;
    {
        std::unique_ptr<CReader> reader = MakeSaveReader(buffer, name);
        loaded = ReadSavedGame(*reader, error);
    }
    // An empty file, or one of some other kind, reads without an error but
    // is no game: it would run a world without a date or countries.
    const std::string missing = loaded ? GetMissingWorldParts() : std::string();
    m_LastLoadNoGame = !missing.empty();
    if (m_LastLoadNoGame)
    {
        loaded = false;
        error = "the file holds no " + missing + ": it is no saved game";
        LOG(LOG_CATEGORY_ERROR) << "Failed to load save file " << name << ": " << error << std::endl;
    }
    if (loaded)
    {
        // As a load leaves it: emptied, its historical leaders kept.
        if (history)
        {
            history->Clear();
            CHistoryDataBase::SetInstance(std::move(history));
        }
        return true;
    }
    std::string restoreError;
    std::unique_ptr<CReader> restore = MakeSaveReader(backup, "running game");
    if (!ReadSavedGame(*restore, restoreError))
        LOG(LOG_CATEGORY_ERROR) << "The running game could not be restored: " << restoreError << std::endl;
    CHistoryDataBase::SetInstance(std::move(history));
    unsaved.PutBack(*this);
    return false;
}

bool CGameState::LoadSavedGame(const std::string& path, std::string& error)
{
    CByteBuffer buffer;
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        if (!file.ReadAll(buffer))
        {
            error = "cannot read " + path;
            return false;
        }
    }
    catch (const CException& exception)
    {
        error = "cannot open " + path + ": " + exception.GetText();
        return false;
    }
    return LoadSavedGameBuffer(buffer, path, error);
}

std::vector<std::uint8_t> CGameState::WriteSavedGame(bool binary) const
{
    CByteBuffer buffer;
    WriteSavedGameInto(buffer, binary);
    return buffer.TakeBytes();
}

void CGameState::WriteSavedGameInto(CByteBuffer& buffer, bool binary) const
{
    CMemoryStream stream(&buffer, binary ? CStream::TYPE_BINARY : CStream::TYPE_TEXT, false, true);
    CWriter writer(&stream, false);
    WriteMembers(writer);
    writer.Close();
}

void CGameState::WriteSharedGameInto(CByteBuffer& buffer, bool binary) const
{
    m_WritingSharedGame = true;
    try
    {
        WriteSavedGameInto(buffer, binary);
    }
    catch (...)
    {
        m_WritingSharedGame = false;
        throw;
    }
    m_WritingSharedGame = false;
}

bool CGameState::SaveGame(const std::string& path, bool binary) const
{
    CByteBuffer bytes;
    WriteSavedGameInto(bytes, binary);
    try
    {
        CWriter writer(path);
        writer.GetSink()->Write(bytes.GetData(), bytes.GetSize());
        return writer.Close();
    }
    catch (const CException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot save " << path << ": " << exception.GetText() << std::endl;
        return false;
    }
}

void CGameState::ResetForNewGame()
{
    Reset();
    m_LoadedGame = false;
    CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    history.Clear();
    history.Load();
    m_Date = CDefines::GetInstance().GetStartDate();
    history.MoveToDate(COrvDate("2.1.1"), COrvDate("-1.1.1"));
    history.MoveToDate(m_Date, COrvDate("2.1.1"));
    // The leaders promoted by the start serve from it.
    history.MarkActiveLeaders(m_Date);
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->CollectActiveLeaders();
    // The history's risings and the game's convoys take their identities
    // from 1 when the game is taken up, whatever games ran before in this
    // process.
    m_RebelCounter = 1;
    m_ConvoyCounter = 1;
    m_NewGame = true;
}

bool CGameState::WriteDetailedLog(const std::string& name) const
{
    // The name comes from the console: one plain file name below "logs".
    if (!CVirtualFileSystem::IsPlainName(name))
        return false;
    const std::string path = "logs/" + name + ".log";
    try
    {
        CWriter writer(path);
        writer.WriteInt(TOKEN_rebel, m_RebelCounter);
        writer.WriteInt(TOKEN_convoy, m_ConvoyCounter);
        writer.WriteInt(TOKEN_theatre, m_TheatreCounter);
        writer.WriteInt(TOKEN_unit, CUnit::GetCounter());
        for (std::size_t index = 1; index < m_Countries.size(); ++index)
            if (m_Countries[index] != nullptr)
                writer.WriteMember(m_Countries[index]->GetTag().GetLetters(), *m_Countries[index]);
        WriteRebelFactions(writer);
        // Sunk ships and combat join here once they exist.
        writer.WriteObjectMember(TOKEN_weather, m_WeatherManager);
        WriteWars(writer);
        return writer.Close();
    }
    catch (const CException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot write " << path << ": " << exception.GetText() << std::endl;
        return false;
    }
}
