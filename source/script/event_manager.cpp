// The event database, the monthly candidate lists, the daily poll and the
// firing of events.

#include "script/event_manager.h"

#include "commands/select_event_option_command.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "rules/scenario.h"
#include "script/event.h"
#include "script/event_scope.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Holds the event database and takes events from script file to effect. LoadEvents refills the
// database, BuildCandidateLists notes in the game state which country events may fire for which
// country, and PollEvents tests those again and draws against their mean time to happen. FireEvent
// records the pending choice, has it answered through a window or a posted command, and runs the
// immediate effects. The two event lists own the events while m_ById only points into them, so
// they must change together. Candidates, pending choices and fired events live in the game state's
// records, not here.
std::unique_ptr<CEventManager> s_Instance;
bool s_NoPopup = false;
// How deep FireEvent is nested on this thread.
thread_local int s_FireDepth = 0;

constexpr const char* EVENTS_FOLDER_PREFIX = "events/";
constexpr const char* EVENT_FILE_SUFFIX = ".txt";
// 2^-31: a 31-bit draw as a fraction of 1.
constexpr double DRAW_SCALE = 4.656612873077393e-10;

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The length test comes first, as the subtraction would wrap for a text shorter than the
    // suffix. A file called just ".txt" does not pass.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whole days of the date's month.
int MonthLength(const COrvDate& date)
{
    // Both dates stand on the first day of a month, so their distance is the month's full length:
    // 744 hours make 31 days.
    COrvDate first = date;
    first.SetDayOfMonth(0);
    COrvDate next = first;
    next.AddMonths(1);
    return (next.GetHours() - first.GetHours()) / CGregorianDate::HOURS_PER_DAY;
}

// Counts one level of FireEvent for as long as it lives. The destructor gives the level back on
// every way out, early returns and exceptions included. Copying is deleted because a copy would
// lower the count without having raised it.
class CFireDepth
{
public:
    CFireDepth() { ++s_FireDepth; }
    ~CFireDepth() { --s_FireDepth; }
    CFireDepth(const CFireDepth&) = delete;
    CFireDepth& operator=(const CFireDepth&) = delete;
};
} // namespace

CEventManager& CEventManager::GetInstance()
{
    // The manager is made on first use, and made anew after SetInstance was given null.
    if (!s_Instance)
        s_Instance = std::make_unique<CEventManager>();
    return *s_Instance;
}

void CEventManager::SetInstance(CEventManager* manager)
{
    // Takes ownership, so the manager must come from new. The previous one is destroyed with its
    // events, and pointers obtained from its FindEvent end with it.
    s_Instance.reset(manager);
}

bool CEventManager::IsNoPopup()
{
    return s_NoPopup;
}

void CEventManager::SetNoPopup(bool on)
{
    s_NoPopup = on;
}

CEventManager::CEventManager() = default;

CEventManager::~CEventManager() = default;

void CEventManager::Clear()
{
    // The map holds bare pointers into the two lists and must be emptied along with them.
    m_ById.clear();
    m_CountryEvents.clear();
    m_ProvinceEvents.clear();
}

std::string CEventManager::GetScenarioEventPath(const std::string& value)
{
    std::string name = value;
    // Slashes are unified before the prefix is looked for, so "events\\a.txt" and "events/a.txt"
    // both become "a.txt". The plain-name test follows and turns down a name that still contains a
    // folder.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.rfind(EVENTS_FOLDER_PREFIX, 0) == 0)
        name.erase(0, std::char_traits<char>::length(EVENTS_FOLDER_PREFIX));
    if (!CVirtualFileSystem::IsPlainName(name) || !EndsWith(name, EVENT_FILE_SUFFIX))
    {
        LOG(LOG_CATEGORY_ERROR) << "The scenario's events file '" << value
                                << "' is no plain .txt file of the events folder" << std::endl;
        return std::string();
    }
    return GetDataFilePath(DIRECTORY_EVENTS, "/" + name);
}

void CEventManager::LoadEvents()
{
    Clear();
    // With a scenario only its own events file counts. If that path is rejected the database stays
    // empty; the folder is not used instead.
    if (const CScenario* scenario = CCurrentGameState::Get().GetScenario())
    {
        const std::string path = GetScenarioEventPath(scenario->GetEvents());
        if (!path.empty())
            LoadEventFile(path);
        return;
    }
    LoadEventFolders();
}

void CEventManager::LoadEventFolders()
{
    // AddEvent lets the later of two events with one id win, so the listing order decides which
    // file prevails. Base files come first and can be replaced by those after them.
    for (const std::string& path :
         CDirectorySettings::Get().ListFiles(DIRECTORY_EVENTS, "", EVENT_FILE_SUFFIX, CDirectorySettings::LIST_BASE_FIRST))
        LoadEventFile(path);
}

bool CEventManager::LoadEventFile(const std::string& path)
{
    std::unique_ptr<CReader> reader;
    // Only a file that cannot be read makes the result false. Bad entries are logged and skipped,
    // and the file still counts as loaded.
    try
    {
        reader = std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot read event file " << path << ": " << exception.GetText() << std::endl;
        return false;
    }
    int count = 0;
    while (reader->NextMember())
    {
        const int key = reader->GetKey();
        // An entry such as "country_event = 5" has the right key but no block and is turned down
        // as well. Its value must be skipped so that the loop resumes at the next entry.
        if ((key != TOKEN_country_event && key != TOKEN_province_event) || !reader->IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Corrupt Event Table Entry - " << reader->GetKeyText() << " in " << path
                                    << " - line " << reader->GetLine() << std::endl;
            reader->SkipValue();
            continue;
        }
        // Noted before the block is read, since the reader moves on with it and messages should
        // point to where the event starts.
        const int line = reader->GetLine();
        auto event = std::make_unique<CEvent>();
        reader->ReadBlock(*event);
        const int id = event->GetEventId();
        // An event without an id has 0. A negative one would wrap to a large number in AddEvent's
        // cast to std::uint32_t.
        if (id <= 0)
        {
            LOG(LOG_CATEGORY_ERROR) << "Event without a positive id dropped in " << path << " - line " << line
                                    << std::endl;
            continue;
        }
        // These three checks only log, and the event is added all the same. One without options
        // never becomes a candidate but can still be fired directly.
        if (event->GetTitle().empty())
            LOG(LOG_CATEGORY_ERROR) << "Event #" << id << " is missing a title in " << path << std::endl;
        if (event->GetDesc().empty())
            LOG(LOG_CATEGORY_ERROR) << "Event #" << id << " is missing a desc in " << path << std::endl;
        if (event->GetOptions().empty())
            LOG(LOG_CATEGORY_ERROR) << "Event #" << id << " has no options in " << path << std::endl;
        AddEvent(std::move(event), key == TOKEN_province_event, path, line);
        ++count;
    }
    LOG(LOG_CATEGORY_SETUP) << "Events loaded " << path << "' #" << count << std::endl;
    return true;
}

void CEventManager::AddEvent(std::unique_ptr<CEvent> event, bool province, const std::string& path, int line)
{
    const int id = event->GetEventId();
    const auto found = m_ById.find(id);
    if (found != m_ById.end())
    {
        LOG(LOG_CATEGORY_ERROR) << "Event #" << id << " in " << path << " - line " << line
                                << " replaces an event of the same id" << std::endl;
        // This destroys the old event and leaves found->second dangling until the map entry is
        // overwritten below.
        RemoveEvent(*found->second);
    }
    // The replaced event has left the registry, so the id is free.
    event->RegisterId(CID(CEvent::ID_TYPE, static_cast<std::uint32_t>(id)));
    // The pointer must be stored before the push, because std::move leaves event null.
    m_ById[id] = event.get();
    (province ? m_ProvinceEvents : m_CountryEvents).push_back(std::move(event));
}

void CEventManager::RemoveEvent(const CEvent& event)
{
    // Both lists are searched, as a province event may replace a country event of the same id and
    // the other way round.
    for (auto* list : {&m_CountryEvents, &m_ProvinceEvents})
        std::erase_if(*list, [&event](const std::unique_ptr<CEvent>& entry) { return entry.get() == &event; });
}

CEvent* CEventManager::FindEvent(int id) const
{
    const auto found = m_ById.find(id);
    return found != m_ById.end() ? found->second : nullptr;
}

void CEventManager::BuildCandidateLists(CGameState& state, std::int32_t seed) const
{
    CEventScope scope(seed, nullptr);
    // The trigger is tested with the whole month in view, as the list serves for that long.
    // PollEvents sets no such look-ahead and tests the trigger again on the day.
    scope.SetLookAheadDays(MonthLength(state.GetDate()));
    CEventRecords& records = state.GetEventRecords();
    records.ClearCandidates();
    const int count = state.GetCountryCount();
    for (const std::unique_ptr<CEvent>& event : m_CountryEvents)
    {
        // These tests do not depend on the country, so they spare the walk over all of them. A
        // fire-once event that fires after the lists were built is held back in FireEvent.
        if (event->GetOptions().empty() || event->IsTriggeredOnly() ||
            (event->IsFireOnlyOnce() && records.IsFired(event->GetId())))
            continue;
        for (int index = 0; index < count; ++index)
        {
            const CCountry* country = state.GetCountry(index);
            if (country == nullptr || !country->Exists())
                continue;
            scope.SetCountry(country->GetTag());
            if (event->GetTrigger().IsTrue(scope))
                records.AddCandidate(index, event->GetId());
        }
    }
}

void CEventManager::PollEvents(CGameState& state) const
{
    CEventScope scope(GetRandom(), nullptr);
    const int count = state.GetCountryCount();
    for (int index = 0; index < count; ++index)
    {
        const CCountry* country = state.GetCountry(index);
        if (country == nullptr || !country->Exists())
            continue;
        scope.SetCountry(country->GetTag());
        // Firing may change the lists (a fire-once event is kept, but effects
        // may rebuild nothing); a copy keeps the walk sound.
        const std::vector<CID> candidates = state.GetEventRecords().GetCandidates(index);
        for (const CID& id : candidates)
        {
            // Candidates are kept as ids and resolved at each poll; one that no longer resolves is
            // passed over.
            const CEvent* event = CRef<CEvent>::Resolve(id);
            if (event == nullptr || !event->GetTrigger().IsTrue(scope))
                continue;
            const float probability = event->GetMeanTimeToHappen().GetProbability(scope);
            // A number is drawn only when the trigger holds. Each draw moves the generator on, so
            // reordering these steps changes every later result. The mask keeps 31 bits:
            // 1073741824 scales to 0.5, which fires a probability of 0.6 but not one of 0.5.
            const auto bits = static_cast<std::uint32_t>(GetRandom()) & 0x7FFFFFFFu;
            const auto draw = static_cast<float>(static_cast<double>(static_cast<float>(bits)) * DRAW_SCALE);
            // A certain event fires even when the narrowed draw reaches 1.
            if (probability >= 1.0f || probability > draw)
                FireEvent(state, *event, scope);
        }
    }
}

void CEventManager::FireEvent(const CEvent& event, const CEventScope& scope) const
{
    FireEvent(CCurrentGameState::Get(), event, scope);
}

void CEventManager::FireEvent(CGameState& state, const CEvent& event, const CEventScope& scope) const
{
    // Events whose immediate effects fire one another would otherwise recurse until the stack is
    // exhausted. The test precedes the guard, so MAX_FIRE_DEPTH levels run and the next is
    // refused.
    if (s_FireDepth >= MAX_FIRE_DEPTH)
    {
        LOG(LOG_CATEGORY_ERROR) << "Event #" << event.GetEventId() << " not fired: events fire each other deeper than "
                                << MAX_FIRE_DEPTH << std::endl;
        return;
    }
    CFireDepth depth;
    CEventRecords& records = state.GetEventRecords();
    if (event.IsFireOnlyOnce() && records.IsFired(event.GetId()))
        return;
    // The scope kept by the choice is its own root, so its chooser is the
    // scope's country, or the owner of its province.
    CEventScope own(scope);
    // Done on a copy, so the caller's scope keeps its own root.
    own.MakeRoot();
    const CCountryTag chooser = own.GetRootCountry();
    const int index = chooser.GetIndex();
    // Without a chooser no choice is recorded or answered, but the immediate effects below still
    // run.
    if (index != 0)
    {
        records.AddPendingChoice(event.GetId(), own, chooser, state.GetDate());
        const bool computer = state.GetController(index) == CGameState::CONTROLLER_AI && state.FindAI(index) != nullptr;
        // For a country that is neither run by the computer nor played here, both flags are false:
        // nothing is answered on this machine and the choice stays pending.
        const bool local = chooser == state.GetLocalTag() &&
                           state.GetController(index) == CGameState::CONTROLLER_LOCAL_HUMAN;
        bool answer = computer;
        if (!computer && local)
        {
            // Until a window can open, the player's events are answered as
            // under "nopopup".
            CPlayerScreen& view = CPlayerScreen::GetCurrent();
            // Under "nopopup" the answer is automatic. A window already open for the event is left
            // alone, and otherwise the computer answers only if the window fails to open.
            if (s_NoPopup)
                answer = true;
            else if (!view.IsEventWindowOpen(event))
                answer = !view.OpenEventWindow(event, own);
        }
        if (answer)
            PostComputerChoice(state, event, own, index);
    }
    event.ExecuteOption(own, -1);
    if (event.IsFireOnlyOnce())
        records.AddFired(event.GetId());
}

void CEventManager::PostComputerChoice(CGameState& state, const CEvent& event, const CEventScope& scope,
                                       int chooser) const
{
    // Drawn before the session is looked up, so the generator advances equally with or without
    // one. Without a session nothing is posted.
    const auto draw = static_cast<std::uint32_t>(state.GetAIRandom(chooser, CGameState::AI_SITE_MAIN).Next());
    const int option = ChooseOption(event, scope, draw % 100u);
    if (CSession* session = GetGameSession())
        session->PostCommand(std::make_unique<CSelectEventOptionCommand>(&event, scope, option));
}

// Turns the weights into whole percentages and takes the first option whose running sum reaches r.
// Weights 1 and 3 give a scale of 0.04 and shares of 25 and 75, so r up to 25 picks option 0 and
// 26 to 99 picks option 1.
int CEventManager::ChooseOption(const std::vector<float>& weights, std::uint32_t r)
{
    float total = 0.0f;
    for (const float weight : weights)
        total += weight;
    // Written as a negation so that a NaN total ends here too, along with an empty list and a
    // total of 0 or less.
    if (!(total > 0.0f))
        return 0;
    const auto scale = static_cast<float>(static_cast<double>(total) / 100.0);
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        double share = static_cast<double>(weights[i]) / static_cast<double>(scale);
        // An infinite weight makes the total infinite as well, and their quotient is NaN, which
        // counts as no share.
        if (std::isnan(share))
            share = 0.0;
        // Converting a double outside the range of the integer type is undefined, so the share is
        // clamped before the cast.
        share = std::clamp(share, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                           static_cast<double>(std::numeric_limits<std::int32_t>::max()));
        sum += static_cast<std::int32_t>(share);
        if (static_cast<std::int64_t>(r) <= sum)
            return static_cast<int>(i);
    }
    // Cutting shares to whole numbers can leave the sum short of r. Seven equal weights give 14
    // each, 98 in all, so r = 99 ends here with option 0.
    return 0;
}

int CEventManager::ChooseOption(const CEvent& event, const CEventScope& scope, std::uint32_t r)
{
    std::vector<float> weights;
    weights.reserve(event.GetOptions().size());
    // Weights are gathered in the order of the options, so the position chosen is also the
    // option's index.
    for (const std::unique_ptr<CEventOption>& option : event.GetOptions())
        weights.push_back(option->GetWeight(scope));
    return ChooseOption(weights, r);
}
