// Scenarios: reading a scenario file, and the list of them by start date.

#include "rules/scenario.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "rules/map_services.h"
#include "vfs/virtual_file_system.h"

#include <memory>
#include <utility>

namespace
{
// Turns each text file in the scenario folder into a CScenario and keeps them all in one shared
// list, latest start date first. LoadScenarios opens a reader per file, lets the scenario fill
// itself through ReadMember, then passes it to AddScenario, which takes ownership and finds its
// place. The place is fixed at that moment, so the start date must be read first. The list deletes
// its scenarios when it is destroyed.
constexpr const char* SCENARIO_FOLDER = "scenarios";

std::unique_ptr<CScenarioList>& ScenarioListSlot()
{
    static std::unique_ptr<CScenarioList> instance;
    return instance;
}
} // namespace

CScenario::CScenario(std::string name) : m_Name(std::move(name))
{
}

// Cuts at the first dot, not the last: "war.late.txt" becomes "war". A name without a dot is kept
// whole, because substr accepts npos as its length.
std::string CScenario::NameFromFileName(std::string_view fileName)
{
    return std::string(fileName.substr(0, fileName.find('.')));
}

void CScenario::WriteMembers(CWriter&) const
{
}

void CScenario::PostRead()
{
}

// Returns false for a key it doesn't know and leaves that key's value unread. List-like keys such
// as country, provinces and regions add to what is already there, so they may appear several times
// in a file.
bool CScenario::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Title); return true;
    case TOKEN_desc: reader.ReadString(m_Description); return true;
    case TOKEN_icon: reader.ReadString(m_Icon); return true;
    case TOKEN_events: reader.ReadString(m_Events); return true;
    case TOKEN_victory_conditions: reader.ReadString(m_VictoryConditions); return true;
    case TOKEN_startdate:
    case TOKEN_enddate:
    {
        std::string text;
        // Both dates share this code and the token picks the member to set. If the text can't be
        // read, the date keeps its value.
        if (reader.ReadString(text))
            (token == TOKEN_startdate ? m_StartDate : m_EndDate).FromString(text);
        return true;
    }
    case TOKEN_country: ReadCountry(reader, m_Countries); return true;
    case TOKEN_selectable_country: ReadCountry(reader, m_SelectableCountries); return true;
    case TOKEN_provinces:
    {
        std::vector<int> provinces;
        ReadIntVector(reader, provinces);
        AppendProvinces(provinces, "provinces");
        return true;
    }
    case TOKEN_regions:
    {
        std::vector<std::string> regions;
        ReadStringVector(reader, regions);
        std::vector<int> provinces;
        for (const std::string& region : regions)
        {
            // A region the map doesn't know is logged and left out; the remaining regions are
            // still added.
            if (GetMapServices().GetRegionProvinces(region, provinces))
                AppendProvinces(provinces, "region");
            else
                LOG(LOG_CATEGORY_ERROR) << "non existant region in scenario: " << region << std::endl;
        }
        return true;
    }
    case TOKEN_camera_height: reader.ReadInt(m_CameraHeight); return true;
    case TOKEN_camera_min_x: reader.ReadInt(m_CameraMinX); return true;
    case TOKEN_camera_max_x: reader.ReadInt(m_CameraMaxX); return true;
    case TOKEN_camera_min_y: reader.ReadInt(m_CameraMinY); return true;
    case TOKEN_camera_max_y: reader.ReadInt(m_CameraMaxY); return true;
    case TOKEN_camera_center:
    {
        // The point is read into copies and stored only on success, so a failed read can't leave
        // one coordinate new and the other old.
        int x = m_CameraCenterX;
        int y = m_CameraCenterY;
        if (reader.ReadPoint(x, y))
        {
            m_CameraCenterX = x;
            m_CameraCenterY = y;
        }
        return true;
    }
    case TOKEN_victory_conditions_to_win: reader.ReadInt(m_VictoryConditionsToWin); return true;
    case TOKEN_number_of_victory_conditions: reader.ReadInt(m_NumberOfVictoryConditions); return true;
    case TOKEN_reinforcement: reader.ReadFixedPoint64(m_Reinforcement); return true;
    case TOKEN_enable_strategic_resources: reader.ReadBool(m_StrategicResourcesEnabled); return true;
    default: return false;
    }
}

void CScenario::ReadCountry(CReader& reader, CList<CCountryTag>& countries)
{
    std::string text;
    if (!reader.ReadString(text))
        return;
    const CCountryTag tag = CCountryTag::FromText(text);
    // Only valid tags enter the list; a bad one is logged with m_Name, which the constructor set
    // before any reading began.
    if (tag.IsValid())
        countries.AddTail(tag);
    else
        LOG(LOG_CATEGORY_ERROR) << "Bad tag " << text << " in bookmark " << m_Name << std::endl;
}

// Shared by the provinces and regions keys. Negative numbers are logged and dropped; the rest keep
// their order. Duplicates aren't filtered, so a province named directly and again through a region
// is listed twice.
void CScenario::AppendProvinces(const std::vector<int>& provinces, const char* source)
{
    m_Provinces.reserve(m_Provinces.size() + provinces.size());
    for (const int province : provinces)
    {
        if (province >= 0)
            m_Provinces.push_back(province);
        else
            LOG(LOG_CATEGORY_ERROR) << "Bad province " << province << " in " << source << " of scenario " << m_Name
                                    << std::endl;
    }
}

CScenarioList::~CScenarioList()
{
    for (CScenario* scenario : m_Scenarios)
        delete scenario;
    m_Scenarios.RemoveAll();
}

CScenarioList& CScenarioList::GetInstance()
{
    std::unique_ptr<CScenarioList>& instance = ScenarioListSlot();
    if (!instance)
        instance = std::make_unique<CScenarioList>();
    return *instance;
}

// Destroys the list and every scenario in it, so pointers obtained from FindByName end here. The
// next GetInstance starts with an empty list.
void CScenarioList::Delete()
{
    ScenarioListSlot().reset();
}

void CScenarioList::AddScenario(CScenario* scenario)
{
    if (scenario == nullptr)
        return;
    // Holds the scenario while the node is inserted, so that an exception there deletes it instead
    // of leaking it. Ownership passes to the list only at the release below.
    std::unique_ptr<CScenario> owned(scenario);
    CList<CScenario*>::CNode* node = m_Scenarios.GetHead();
    // Walks past every scenario that starts on the same date or later. With 1939 and 1936 listed,
    // a scenario of 1938 passes 1939, stops at 1936 and goes between them. Equal dates keep the
    // order in which they were added.
    while (node != nullptr && !(node->GetValue()->GetStartDate() < scenario->GetStartDate()))
        node = node->GetNext();
    m_Scenarios.InsertBefore(scenario, node);
    owned.release();
}

// The comparison is exact, including case. If two scenarios share a name, the one nearer the head
// is returned, which is the one that starts later.
CScenario* CScenarioList::FindByName(std::string_view name) const
{
    for (CScenario* scenario : m_Scenarios)
        if (scenario->GetName() == name)
            return scenario;
    return nullptr;
}

int LoadScenarios()
{
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(SCENARIO_FOLDER, names, ".txt");
    int added = 0;
    // The list isn't emptied first, so loading again without a Delete in between would list every
    // file twice.
    CScenarioList& list = CScenarioList::GetInstance();
    for (const std::string& fileName : names)
    {
        const std::string path = std::string(SCENARIO_FOLDER) + "/" + fileName;
        std::unique_ptr<CReader> reader;
        try
        {
            reader = std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
        }
        catch (const CFileException&)
        {
            // One unreadable file costs only its own scenario; it isn't counted and the loop goes
            // on.
            LOG(LOG_CATEGORY_ERROR) << "Could not read the scenario file " << path << std::endl;
            continue;
        }
        auto scenario = std::make_unique<CScenario>(CScenario::NameFromFileName(fileName));
        // Must come before AddScenario, which sorts by the start date read here.
        scenario->Read(*reader);
        list.AddScenario(scenario.release());
        ++added;
    }
    return added;
}

std::string CScenario::GetLocalisedName() const
{
    // The text key is m_Title, read from the file's name entry, not m_Name, which comes from the
    // file name.
    return GetLocalisedText(m_Title);
}

std::string CScenario::GetLocalisedDesc() const
{
    return GetLocalisedText(m_Description);
}
