// The history loader: fills the history database from the history folder
// (provinces, countries, diplomacy, wars, leaders) and the scenarios'
// override folders.

#include "gamestate/history_database.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "rules/scenario.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace
{
// The two reserves only spare reallocations while names are collected. They are no limits, and
// longer lists simply grow.
constexpr std::size_t NAME_LIST_RESERVE = 12000;
constexpr std::size_t FOLDER_LIST_RESERVE = 256;

// A history file's path and its name within its kind's folder (for
// provinces the sub-folder, "/" and the file name).
struct SHistoryFile
{
    std::string m_Path;
    // The name decides what the file belongs to: it is matched against the mod's names and yields
    // the province id or the country's letters. The path serves only for opening and logging.
    std::string m_Name;
};

// The names of one folder: its ".txt" files, or with subFolders those of
// each of its sub-folders as "sub/file".
std::vector<std::string> ListNames(const std::string& folder, bool subFolders)
{
    std::vector<std::string> names;
    // Without a file system the list is empty, so a load still completes, with histories that hold
    // no entries.
    if (!CVirtualFileSystem::IsInitialised())
        return names;
    names.reserve(NAME_LIST_RESERVE);
    std::vector<std::string> folders;
    if (subFolders)
    {
        folders.reserve(FOLDER_LIST_RESERVE);
        CVirtualFileSystem::ListDirectories(folder, folders);
    }
    else
    {
        // The single empty entry stands for the folder itself, so one loop serves both cases and
        // adds no "sub/" in front of the names.
        folders.emplace_back();
    }
    std::vector<std::string> files;
    for (const std::string& sub : folders)
    {
        files.clear();
        CVirtualFileSystem::ListFiles(sub.empty() ? folder : folder + "/" + sub, files, ".txt");
        for (const std::string& file : files)
            names.push_back(sub.empty() ? file : sub + "/" + file);
    }
    // The order is by character, not by number: "10 - a.txt" comes before "2 - b.txt". It makes
    // the reading order independent of how the file system lists a folder, and the binary search
    // in ListHistoryFiles relies on it.
    std::sort(names.begin(), names.end());
    return names;
}

// The files of one kind of history: the base folder's first, then the mod's;
// a base file that the mod has under the same name is left out, and with
// the mode "replace" the base folder is not read at all.
std::vector<SHistoryFile> ListHistoryFiles(const std::string& kind, bool subFolders)
{
    const CDirectorySettings& settings = CDirectorySettings::Get();
    const int mode = settings.GetMode(DIRECTORY_HISTORY);
    std::vector<std::string> modNames;
    const std::string modFolder = settings.GetModPath(DIRECTORY_HISTORY) + "/" + kind;
    // In any other mode modNames stays empty, so no base file is left out and no mod file is
    // added.
    if (mode == DIRECTORY_MODE_REPLACE || mode == DIRECTORY_MODE_EXTEND)
        modNames = ListNames(modFolder, subFolders);
    std::vector<SHistoryFile> files;
    if (mode != DIRECTORY_MODE_REPLACE)
    {
        const std::string baseFolder = settings.GetFolder(DIRECTORY_HISTORY) + "/" + kind;
        // A mod file replaces its base file whole; their contents are not merged. With a.txt and
        // b.txt in the base and b.txt and c.txt in the mod, extending gives the base's a.txt, then
        // the mod's b.txt and c.txt. For provinces the sub-folder is part of the name, so a file
        // of the same name in another sub-folder replaces nothing.
        for (const std::string& name : ListNames(baseFolder, subFolders))
            if (!std::binary_search(modNames.begin(), modNames.end(), name))
                files.push_back({baseFolder + "/" + name, name});
    }
    for (const std::string& name : modNames)
        files.push_back({modFolder + "/" + name, name});
    return files;
}

// The province id of a file: the leading digits of its own name.
int ProvinceIdOfName(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    const std::string_view own = slash == std::string::npos ? std::string_view(name)
                                                            : std::string_view(name).substr(slash + 1);
    int id = 0;
    // The result of from_chars is not looked at, because id stays 0 when there are no leading
    // digits or the number overflows, and callers pass over ids below 1. "europe/12 - Town.txt"
    // gives 12, "europe/Town.txt" gives 0.
    std::from_chars(own.data(), own.data() + own.size(), id);
    return id;
}

// Reads a whole file into the object; the reader logs its own errors.
void ReadFile(const std::string& path, CPersistent& object)
{
    // The exception is caught for each file, so one that cannot be read does not end the load.
    // Whatever reached the object before the failure stays in it.
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        object.Read(reader);
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot read history file " << path << ": " << exception.GetText() << std::endl;
    }
}

// A leader block of a leader file: the leader's own keys, and its history.
class CHistoricalLeaderBlock : public CPersistent
{
public:
    // The block only refers to the leader and the history, which must outlive it. LoadLeaderFile
    // keeps all three in one loop pass.
    CHistoricalLeaderBlock(CLeader& leader, CLeaderHistory& history) : m_Leader(leader), m_History(history) {}
    bool ReadMember(CReader& reader, int token) override
    {
        // The history key is taken here because the leader's history is a separate object. Every
        // other key goes to the leader, whose answer is passed on.
        if (token == TOKEN_history)
        {
            reader.ReadBlock(m_History);
            return true;
        }
        return m_Leader.ReadMember(reader, token);
    }
    // The reader is handed this block and not the leader, so the leader's own finishing step has
    // to be forwarded.
    void PostRead() override { m_Leader.PostRead(); }

private:
    CLeader& m_Leader;
    CLeaderHistory& m_History;
};
} // namespace

// The order matters: MakeContainers sets up the histories that the province and country files are
// read into, and clears the countries' leaders before LoadLeaderFiles fills the pools again.
// LogMissingCountries can judge only after the country files. Wars and scenario overrides are
// appended to what is there, so loading into a filled database would double them.
void CHistoryDataBase::Load()
{
    DeleteLeaders();
    // LoadLeaderFile only ever raises the counter, so without this reset it would keep the largest
    // id of an earlier load.
    m_LeaderCounter = 1;
    MakeContainers();
    LoadProvinceFiles();
    LoadCountryFiles();
    LoadScenarioOverrides();
    LogMissingCountries();
    LoadDiplomacyFiles();
    LoadWarFiles();
    LoadLeaderFiles();
}

void CHistoryDataBase::MakeContainers()
{
    m_ProvinceHistories.clear();
    // A missing province still gets a null entry, so that a province's id stays its index in the
    // vector. The countries below are kept in step with their tag index in the same way.
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
        m_ProvinceHistories.push_back(province != nullptr ? std::make_unique<CProvinceHistory>(province) : nullptr);
    m_CountryHistories.clear();
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
    {
        m_CountryHistories.push_back(country != nullptr ? std::make_unique<CCountryHistory>(country) : nullptr);
        if (country != nullptr)
            country->ClearLeaders();
    }
}

void CHistoryDataBase::LoadProvinceFiles()
{
    for (const SHistoryFile& file : ListHistoryFiles("provinces", true))
    {
        const int id = ProvinceIdOfName(file.m_Name);
        if (id < 1)
            continue;
        // Files whose number belongs to no province are passed over without a log line. Several
        // files with the same number are read into the same history, one after the other.
        if (CProvinceHistory* history = GetProvinceHistory(id))
            ReadFile(file.m_Path, *history);
    }
}

void CHistoryDataBase::LoadCountryFiles()
{
    const CCountryDataBase& countries = CCountryDataBase::GetInstance();
    for (const SHistoryFile& file : ListHistoryFiles("countries", false))
    {
        std::string letters = file.m_Name.substr(0, CCountryTag::LETTER_COUNT);
        // The lower-case file name still finds its country. The lambda takes an unsigned char
        // because toupper is undefined for negative values, which a plain char can hold for
        // letters outside ASCII.
        std::transform(letters.begin(), letters.end(), letters.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // A name shorter than a tag gives the default tag and so ends in the error below, like
        // letters that no country has.
        const CCountryTag tag = letters.size() == CCountryTag::LETTER_COUNT ? countries.GetTag(letters) : CCountryTag();
        CCountryHistory* history = tag.IsValid() ? GetCountryHistory(tag.GetIndex()) : nullptr;
        if (history == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown history file in country database - " << file.m_Path << std::endl;
            continue;
        }
        ReadFile(file.m_Path, *history);
        LOG(LOG_CATEGORY_SETUP) << "History loaded for #" << tag.ToString() << " filename = " << file.m_Path
                                << " entires = " << history->GetEntryCount() << std::endl;
    }
}

void CHistoryDataBase::LoadScenarioOverrides()
{
    for (const CScenario* scenario : CScenarioList::GetInstance().GetScenarios())
    {
        // The look-up comes before the name check, so a scenario whose name is refused still has
        // its entry, with no overrides in it.
        CScenarioHistory& overrides = GetScenarioHistory(scenario);
        const std::string& name = scenario->GetName();
        // The name becomes part of a path: one plain folder name only.
        if (!CVirtualFileSystem::IsPlainName(name))
        {
            LOG(LOG_CATEGORY_ERROR) << "Scenario name " << name << " is no plain folder name; no overrides read"
                                    << std::endl;
            continue;
        }
        // This path is built directly and not through ListHistoryFiles, so the history folder's
        // mode and its mod names play no part here.
        const std::string folder = "scenarios/" + name;
        for (const CCountryTag& tag : scenario->GetCountries())
        {
            const std::string path = folder + "/" + tag.ToString() + ".txt";
            CCountry* country = tag.GetCountry();
            // Override files are optional: a country without one is passed over silently.
            if (country == nullptr || !CVirtualFileSystem::IsInitialised() || !CFile::Exists(path))
                continue;
            // Each override is read into an object of its own and not into the country's base
            // history, which must stay usable without this scenario.
            auto history = std::make_unique<CCountryHistory>(country);
            ReadFile(path, *history);
            overrides.m_CountryOverrides.push_back(std::move(history));
        }
        const std::string provinces = folder + "/Provinces";
        // Files in sub-folders come first, then those directly in the folder. A province with a
        // file in both places gets two overrides, in that order.
        std::vector<std::string> names = ListNames(provinces, true);
        std::vector<std::string> direct = ListNames(provinces, false);
        names.insert(names.end(), direct.begin(), direct.end());
        const std::vector<CProvince*>& all = CCurrentGameState::Get().GetProvinces();
        for (const std::string& fileName : names)
        {
            const int id = ProvinceIdOfName(fileName);
            // The vector is indexed directly here, so the upper bound and the null entry are
            // checked as well as the ids below 1 of names without a number.
            if (id < 1 || id >= static_cast<int>(all.size()) || all[static_cast<std::size_t>(id)] == nullptr)
                continue;
            auto history = std::make_unique<CProvinceHistory>(all[static_cast<std::size_t>(id)]);
            ReadFile(provinces + "/" + fileName, *history);
            overrides.m_ProvinceOverrides.push_back(std::move(history));
        }
    }
}

void CHistoryDataBase::LogMissingCountries() const
{
    // Index 0 is left out of the check. Scenario overrides do not count as a history, since they
    // are kept apart, and a file that left its history empty is reported just like an absent one.
    for (std::size_t index = 1; index < m_CountryHistories.size(); ++index)
    {
        const CCountryHistory* history = m_CountryHistories[index].get();
        if (history == nullptr || !history->IsEmpty())
            continue;
        const CCountry& country = *history->GetCountry();
        if (country.GetTag().GetLetters() == "REB")
            continue;
        LOG(LOG_CATEGORY_ERROR) << country.GetTag().ToString() << " - " << country.GetName()
                                << " is missing a history file." << std::endl;
    }
}

void CHistoryDataBase::LoadDiplomacyFiles()
{
    for (const SHistoryFile& file : ListHistoryFiles("diplomacy", false))
    {
        // The block only passes what it reads into the one shared diplomatic history, so the
        // entries of all files gather there and the block can go after each file.
        CDiplomacyFile block(*m_DiplomaticHistory);
        ReadFile(file.m_Path, block);
    }
}

void CHistoryDataBase::LoadWarFiles()
{
    for (const SHistoryFile& file : ListHistoryFiles("wars", false))
    {
        auto war = std::make_unique<CWar>();
        CWarHistory& history = war->GetHistory();
        // The index is attached only while the file is read. ReadFile catches file errors, so the
        // line that detaches it is reached after a failed read too.
        history.SetIndex(&m_WarIndex);
        ReadFile(file.m_Path, history);
        history.SetIndex(nullptr);
        LOG(LOG_CATEGORY_SETUP) << "History loaded for #" << file.m_Path << " entries = " << history.GetEntryCount()
                                << std::endl;
        // Every war starts as inactive, even one whose file could not be read; SortWars later
        // moves those with countries on both sides. Moving the pointer leaves the war at its
        // address, so index entries that refer to it stay valid.
        m_InactiveWars.push_back(std::move(war));
    }
}

void CHistoryDataBase::LoadLeaderFiles()
{
    for (const SHistoryFile& file : ListHistoryFiles("leaders", false))
        LoadLeaderFile(file.m_Path);
}

void CHistoryDataBase::LoadLeaderFile(const std::string& path)
{
    int count = 0;
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        // Each top-level key of the file is a leader's id and its value the leader's block, so one
        // file can hold many leaders.
        while (reader.Peek() != TOKEN_END_OF_INPUT)
        {
            if (!reader.NextMember())
                break;
            std::uint32_t id = 0;
            const std::string_view key = reader.GetKeyText();
            const auto parsed = std::from_chars(key.data(), key.data() + key.size(), id);
            if (parsed.ec != std::errc() || id < 1 || id > MAX_LEADER_ID || !reader.IsValueBlock())
            {
                LOG(LOG_CATEGORY_ERROR) << "Leader id " << key << " out of range 1 to " << MAX_LEADER_ID << " in "
                                        << path << " line " << reader.GetLine() << ", skipped" << std::endl;
                // The value has to be stepped over, or the next pass would start inside it instead
                // of at the next leader.
                reader.SkipValue();
                continue;
            }
            // Ids 5, 9 and 7 leave the counter at 10. The addition cannot overflow, since the id
            // has been checked against MAX_LEADER_ID.
            m_LeaderCounter = std::max(m_LeaderCounter, id + 1);
            auto leader = std::make_unique<CLeader>();
            leader->RegisterId(CID(LEADER_ID_TYPE, id));
            auto history = std::make_unique<CLeaderHistory>(leader.get());
            CHistoricalLeaderBlock block(*leader, *history);
            reader.ReadBlock(block);
            // The country is known only once the block has been read. A leader without one joins
            // no pool but is still kept in the database.
            if (CCountry* country = leader->GetCountry().GetCountry())
                country->AddToLeaderPool(*leader);
            // The record is made while both pointers are still held here, and after the read,
            // because the activation date is searched in the finished history. The moves below
            // hand over ownership without changing the addresses, so the key and the stored
            // pointer stay good.
            m_LeaderHistories[leader.get()] = {history.get(), FindActivationDate(*history)};
            m_Leaders.push_back({std::move(leader), std::move(history)});
            ++count;
        }
        if (reader.HasErrors())
            LOG(LOG_CATEGORY_ERROR) << "Errors in leader file " << path << ": " << reader.GetErrorText() << std::endl;
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot read history file " << path << ": " << exception.GetText() << std::endl;
    }
    // This is logged after a failure too: leaders completed before the error are kept and counted,
    // the one being read is not.
    LOG(LOG_CATEGORY_SETUP) << "History loaded for #" << path << " leaders = " << count << std::endl;
}
