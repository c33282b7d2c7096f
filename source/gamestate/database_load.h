#pragma once
// The database load phase: every definition database of the game filled in
// one fixed order before any game state exists, because later loaders look
// up what earlier ones made (modifier keys before modifiers, ideologies
// before governments, unit types before the technologies' second phase,
// countries before history). The window's start-up and the headless driver
// run the same phase.

#include <array>
#include <memory>
#include <string>
#include <vector>

class CClock;
class CDirectorySettings;
class CLoadingScreen;
class CMap;
class CReader;
class CSystem;

class CDatabaseLoadPhase
{
public:
    // The definition files of the common folder, in the order of the table.
    enum ECommonFile
    {
        COMMON_TECHNOLOGY,
        COMMON_STATIC_MODIFIERS,
        COMMON_EVENT_MODIFIERS,
        COMMON_BUILDINGS,
        COMMON_GOVERNMENTS,
        COMMON_COUNTRIES,
        COMMON_COUNTRY_COLORS,
        COMMON_TRIGGERED_MODIFIERS,
        COMMON_ON_ACTIONS,
        COMMON_REBEL_TYPES,
        COMMON_FACTION_AIMS,
        COMMON_UNIT_UPGRADES,
        COMMON_COMBINED_ARMS,
        COMMON_MINISTER_TYPES,
        COMMON_GOVERNMENT_POSITIONS,
        COMMON_IDEOLOGIES,
        COMMON_LAWS,
        COMMON_TRAITS,
        COMMON_GAINABLE_TRAITS,
        COMMON_COMBAT_TACTICS,
        COMMON_OCCUPATION_POLICIES,
        COMMON_STRATEGIC_RESOURCES,
        COMMON_CB_TYPES,
        COMMON_COVERT_OPS,
        COMMON_FILE_COUNT
    };
    static const std::array<const char*, COMMON_FILE_COUNT> COMMON_FILE_NAMES;
    using CommonFileTable = std::array<std::string, COMMON_FILE_COUNT>;

    static constexpr int STEP_COUNT = 33;
    // The step's number, what it reads, and whether a loader exists for it
    // yet: a step without one reads and writes nothing.
    struct SStepInfo
    {
        int m_Number;
        const char* m_What;
        bool m_HasLoader;
    };
    static std::vector<SStepInfo> GetSteps();

    // The 24 paths by the common folder's mode: the base folder's files, the
    // mod's files only (replace), or each file from the mod when the mod has
    // it and from the base folder otherwise (extend).
    static CommonFileTable BuildCommonFileTable(const CDirectorySettings& settings);

    // The clock times the phase (seconds); the loading screen may be null.
    // The system shows the message box of a failure.
    CDatabaseLoadPhase(const CClock& clock, CLoadingScreen* loadingScreen, CSystem& system);
    ~CDatabaseLoadPhase();
    CDatabaseLoadPhase(const CDatabaseLoadPhase&) = delete;
    CDatabaseLoadPhase& operator=(const CDatabaseLoadPhase&) = delete;

    // Every step in order. A file that cannot be opened or any other failure
    // stops the phase: the error line is logged, the message box shown, and
    // the exception leaves; what loaded before stays.
    void Run();
    // Steps 2 to 10 and 13 to 29, for those who make the map themselves.
    void RunBeforeMap();
    void RunAfterMap();

    const CommonFileTable& GetCommonFiles() const { return m_CommonFiles; }
    // The map step's map, owned by the phase until taken.
    CMap* GetMap() const { return m_Map.get(); }
    std::unique_ptr<CMap> TakeMap();

    // Deletes the definitions the phase made, the countries first, then the
    // rules and the modifier keys, so that a load can start over. The game
    // state, the history and the map go before, by their owners.
    static void Unload();

private:
    using StepFunction = void (CDatabaseLoadPhase::*)();
    struct SStep
    {
        int m_Number;
        const char* m_What;
        StepFunction m_Load;
        const char* m_Completion;
    };
    static const std::array<SStep, STEP_COUNT>& Steps();

    void RunSteps(int first, int last);
    void DrawText(const char* key, bool advancePicture);
    void LogTime(const char* text, bool restart);
    void LogMemory(const char* text);
    std::unique_ptr<CReader> OpenCommon(ECommonFile file) const;

    void StartTimer();
    void RegisterKeys();
    void LoadIdeologies();
    void LoadTechnologyStructure();
    void LoadStaticModifiers();
    void LoadMinisterTypes();
    void LoadGovernmentPositions();
    void LoadBuildings();
    void LoadGovernments();
    void LoadMessageTypes();
    void EndDefinitionTimer();
    void LoadMap();
    void LoadSubUnits();
    void LoadTechnologies();
    void LoadLaws();
    void LoadTraits();
    void LoadCombatTactics();
    void ResolveTechnologies();
    void LoadCountries();
    void LoadHistoricalModels();
    void LoadOccupationPolicies();
    void LoadStrategicResources();
    void LoadTriggeredModifiers();
    void LoadMusic();
    void LoadOnActions();
    void LoadCasusBelliTypes();
    void LoadMissionsAndDecisions();
    void LoadRebelTypes();
    void LoadCovertOperations();
    void LoadScenarioList();
    void LoadHistory();
    void MakeGameState();

    const CClock& m_Clock;
    CLoadingScreen* m_LoadingScreen;
    CSystem& m_System;
    CommonFileTable m_CommonFiles;
    double m_PhaseStart = 0.0;
    std::unique_ptr<CMap> m_Map;
};

// The phase's definitions without the map: steps 2 to 10, then 13 to 29
// (the caller makes the map between the two).
void LoadDatabasesBeforeMap();
void LoadDatabasesAfterMap();
void UnloadDatabases();
