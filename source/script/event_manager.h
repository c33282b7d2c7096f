#pragma once
// The event database and the making of events happen: loading the event
// files, each country's candidate events of the month, the daily poll by
// mean time to happen, and the firing of an event with the choice of its
// option, which travels to every machine as a select-event-option command.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CEvent;
class CEventScope;
class CGameState;

class CEventManager
{
public:
    // Firings nested deeper than this (events firing each other through
    // their effects) are refused with one log line.
    static constexpr int MAX_FIRE_DEPTH = 16;

    // The database, made empty on first use.
    static CEventManager& GetInstance();
    // Replaces the database, deleting the previous one; null drops it.
    static void SetInstance(CEventManager* manager);

    // The machine's "nopopup" switch: while on, the local player's events
    // are answered by the options' AI chances and no window opens.
    static bool IsNoPopup();
    static void SetNoPopup(bool on);

    CEventManager();
    ~CEventManager();
    CEventManager(const CEventManager&) = delete;
    CEventManager& operator=(const CEventManager&) = delete;

    // Deletes every event.
    void Clear();
    // Clears the database and loads the events: the single file that the
    // live game's scenario names, when a scenario is in play, else every
    // ".txt" file of the events folder (the base files the mod lacks first,
    // then the mod's).
    void LoadEvents();
    void LoadEventFolders();
    // The file's events appended; false when it cannot be opened. An event
    // without a positive id is logged and dropped; one whose id another
    // event has replaces that one (logged); other keys are logged and their
    // values skipped.
    bool LoadEventFile(const std::string& path);
    // The path of a scenario's "events" value: "events/x.txt" or "x.txt"
    // with x one plain name; empty (logged) for anything else.
    static std::string GetScenarioEventPath(const std::string& value);

    const std::vector<std::unique_ptr<CEvent>>& GetCountryEvents() const { return m_CountryEvents; }
    const std::vector<std::unique_ptr<CEvent>>& GetProvinceEvents() const { return m_ProvinceEvents; }
    // The loaded event of the id, or null.
    CEvent* FindEvent(int id) const;

    // Rebuilds every country's candidates in a scope of the seed whose date
    // conditions look a month ahead: for each polled country event with
    // options, not fired once already, each country that owns a province
    // and whose conditions it meets.
    void BuildCandidateLists(CGameState& state, std::int32_t seed) const;
    // The daily poll: one seed draw for the poll's scope, then, country by
    // country, each candidate whose conditions still hold draws once and
    // fires when its probability exceeds the draw.
    void PollEvents(CGameState& state) const;
    // Fires the event in the scope: unless it fired once already, the
    // chooser's choice is recorded, the computer (or, with no window to
    // open, the local player's AI chances) answers by a command, the
    // immediate effects run and a fire-once event is recorded.
    void FireEvent(CGameState& state, const CEvent& event, const CEventScope& scope) const;
    // The same in the live game state.
    void FireEvent(const CEvent& event, const CEventScope& scope) const;

    // The computer's option for a draw r of 0 to 99 among the weights: the
    // first option whose running sum of weight x 100 / total (truncated)
    // reaches r; option 0 when the total is 0 or less or none reaches it.
    static int ChooseOption(const std::vector<float>& weights, std::uint32_t r);
    // The same with the options' weights in the scope.
    static int ChooseOption(const CEvent& event, const CEventScope& scope, std::uint32_t r);

private:
    void AddEvent(std::unique_ptr<CEvent> event, bool province, const std::string& path, int line);
    void RemoveEvent(const CEvent& event);
    void PostComputerChoice(CGameState& state, const CEvent& event, const CEventScope& scope, int chooser) const;

    std::vector<std::unique_ptr<CEvent>> m_CountryEvents;
    std::vector<std::unique_ptr<CEvent>> m_ProvinceEvents;
    // Event ids to their events, for replacing duplicates; never iterated.
    std::map<int, CEvent*> m_ById;
};
