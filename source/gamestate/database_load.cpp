// The database load phase: the definition files in the application's order,
// its progress texts, its time and memory lines and its failure path.

#include "gamestate/database_load.h"

#include "combat/combat_tactic.h"
#include "core/memory_meter.h"
#include "country/country.h"
#include "country/country_database.h"
#include "country/graphical_culture_type.h"
#include "diplomacy/casus_belli_type.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "graphics/loading_screen.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/gainable_trait.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister_type.h"
#include "institutions/occupation_policy.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "map/map.h"
#include "map/rebel_type.h"
#include "messagehandler/message_handler.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "rules/music_manager.h"
#include "rules/rule.h"
#include "rules/scenario.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"
#include "rules/triggered_modifier.h"
#include "script/decision.h"
#include "script/event_manager.h"
#include "script/mission.h"
#include "script/on_action.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "vfs/file.h"

#include <exception>

// The order must match ECommonFile, because the enum value is the index: COMMON_BUILDINGS is 3,
// and entry 3 is "/buildings.txt". The array's size comes from COMMON_FILE_COUNT, so a name too
// many does not compile, but a name too few leaves a null pointer at the end, from which
// BuildCommonFileTable cannot make a string. The leading slash is needed because the folder is put
// in front as it stands.
const std::array<const char*, CDatabaseLoadPhase::COMMON_FILE_COUNT> CDatabaseLoadPhase::COMMON_FILE_NAMES = {
    "/technology.txt",       "/static_modifiers.txt",     "/event_modifiers.txt",   "/buildings.txt",
    "/governments.txt",      "/countries.txt",            "/country_colors.txt",    "/triggered_modifiers.txt",
    "/on_actions.txt",       "/rebel_types.txt",          "/faction_aims.txt",      "/unit_upgrades.txt",
    "/combined_arms.txt",    "/minister_types.txt",       "/government_positions.txt", "/ideologies.txt",
    "/laws.txt",             "/traits.txt",               "/gainable_traits.txt",   "/combat_tactics.txt",
    "/occupation_policies.txt", "/strategic_resources.txt", "/cb_types.txt",        "/covert_ops.txt",
};

// A step whose work an earlier one does has no loader of its own (the
// buildings link their completion categories as they load); it keeps its
// place so that the numbers hold.
const std::array<CDatabaseLoadPhase::SStep, CDatabaseLoadPhase::STEP_COUNT>& CDatabaseLoadPhase::Steps()
{
    using P = CDatabaseLoadPhase;
    // The order of the rows is the order of the run, while the numbers only select a range, so a
    // renumbering must also change the ranges in RunBeforeMap and RunAfterMap. Some places are
    // fixed by lookups: the technology categories (4) come before the buildings (8) that link to
    // them, and the combat tactics (17) before the technologies' after-load step (18). A null
    // completion text means that RunSteps logs no line; the map, country and history loaders write
    // their own.
    static const std::array<SStep, STEP_COUNT> steps = {{
        {1, "the phase's timer", &P::StartTimer, nullptr},
        {2, "modifier keys, rules and order keys", &P::RegisterKeys, nullptr},
        {3, "ideologies", &P::LoadIdeologies, "IdeologyDataBase Initialized"},
        {4, "technology folders and categories", &P::LoadTechnologyStructure, "TechnologyDatabase Phase #1 Initialized"},
        {5, "static and event modifiers", &P::LoadStaticModifiers, "Static Modifiers Initialized"},
        {6, "minister types", &P::LoadMinisterTypes, "MinisterTypeDataBase Initialized"},
        {7, "government positions", &P::LoadGovernmentPositions, "GovernmentPositionDataBase Initialized"},
        {8, "building types", &P::LoadBuildings, "BuildingDatabase Initialized"},
        {9, "governments", &P::LoadGovernments, "GovernmentDatabase Initialized"},
        {10, "message types", &P::LoadMessageTypes, nullptr},
        {11, "the definitions' time", &P::EndDefinitionTimer, nullptr},
        {12, "the map", &P::LoadMap, nullptr},
        {13, "unit types", &P::LoadSubUnits, "CSubUnitDataBase  Initialized"},
        {14, "technologies", &P::LoadTechnologies, nullptr},
        {15, "laws", &P::LoadLaws, "LawDataBase Initialized"},
        {16, "leader traits and gainable traits", &P::LoadTraits, "Traits Modifiers Initialized"},
        {17, "combat tactics", &P::LoadCombatTactics, "CombatTactics Initialized"},
        {18, "the technologies' after-load step", &P::ResolveTechnologies, nullptr},
        {19, "countries and their colours", &P::LoadCountries, nullptr},
        {20, "historical unit models", &P::LoadHistoricalModels, nullptr},
        {21, "occupation policies", &P::LoadOccupationPolicies, "OccupationPolicyDataBase Initialized"},
        {22, "strategic resources", &P::LoadStrategicResources, nullptr},
        {23, "triggered modifiers", &P::LoadTriggeredModifiers, "Triggered Modifiers Initialized"},
        {24, "on-actions", &P::LoadOnActions, "On Actions Initialized"},
        {25, "songs", &P::LoadMusic, nullptr},
        {26, "casus belli types", &P::LoadCasusBelliTypes, "Casus Belli Types Initialized"},
        {27, "missions and decisions", &P::LoadMissionsAndDecisions, nullptr},
        {28, "rebel types", &P::LoadRebelTypes, "Rebel Types Initialized"},
        {29, "covert operations", &P::LoadCovertOperations, nullptr},
        {30, "scenarios", &P::LoadScenarioList, nullptr},
        {31, "history", &P::LoadHistory, nullptr},
        // The building types link their completion categories as soon as
        // the technology categories exist (step 8).
        {32, "the buildings' completion technologies", nullptr, nullptr},
        // The game state is made with its victory conditions, which read
        // faction_aims.txt.
        {33, "victory conditions", &P::MakeGameState, nullptr},
    }};
    return steps;
}

// Hands out a copy without the function pointers, and needs no phase object. Only step 32 reports
// that it has no loader.
std::vector<CDatabaseLoadPhase::SStepInfo> CDatabaseLoadPhase::GetSteps()
{
    std::vector<SStepInfo> steps;
    for (const SStep& step : Steps())
        steps.push_back({step.m_Number, step.m_What, step.m_Load != nullptr});
    return steps;
}

CDatabaseLoadPhase::CommonFileTable CDatabaseLoadPhase::BuildCommonFileTable(const CDirectorySettings& settings)
{
    CommonFileTable table;
    const std::string& base = settings.GetFolder(DIRECTORY_COMMON);
    const std::string& mod = settings.GetModPath(DIRECTORY_COMMON);
    const int mode = settings.GetMode(DIRECTORY_COMMON);
    for (std::size_t file = 0; file < table.size(); ++file)
    {
        const std::string name = COMMON_FILE_NAMES[file];
        // Replace mode does not check that the file exists. One the mod lacks keeps its mod path
        // and fails when a loader opens it, instead of falling back to the base. In extend mode a
        // mod with laws.txt but no traits.txt gives the mod's path for the laws and the base path
        // for the traits.
        if (mode == DIRECTORY_MODE_REPLACE)
            table[file] = mod + name;
        else if (mode == DIRECTORY_MODE_EXTEND && CFile::Exists(mod + name))
            table[file] = mod + name;
        else
            table[file] = base + name;
    }
    return table;
}

// The paths are settled here, so a later change of the directory settings does not reach this
// phase. The clock and the system are kept as references and must outlive it. Nothing is loaded
// yet.
CDatabaseLoadPhase::CDatabaseLoadPhase(const CClock& clock, CLoadingScreen* loadingScreen, CSystem& system)
    : m_Clock(clock),
      m_LoadingScreen(loadingScreen),
      m_System(system),
      m_CommonFiles(BuildCommonFileTable(CDirectorySettings::Get()))
{
}

// Defined here because the header only declares CMap, and deleting the map through its unique_ptr
// needs the full type.
CDatabaseLoadPhase::~CDatabaseLoadPhase() = default;

// Only this entry point logs a failure and shows the message box. From RunBeforeMap and
// RunAfterMap an exception goes straight to the caller.
void CDatabaseLoadPhase::Run()
{
    try
    {
        RunSteps(1, STEP_COUNT);
    }
    catch (const CFileException& exception)
    {
        const std::string text = "File exception:\n" + exception.GetDescription();
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        m_System.ShowMessageBox("File exception!", text);
        // A bare throw passes on the same exception object, so the caller still sees its real type
        // after the message box.
        throw;
    }
    catch (...)
    {
        // Whatever is not a CFileException ends here, standard exceptions included, and its own
        // text is not logged.
        const std::string text = "Unknown error while loading files!\n";
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        m_System.ShowMessageBox("Unknown exception!", text);
        throw;
    }
}

// Leaves out the timer step before the range, and the time lines and the map after it.
void CDatabaseLoadPhase::RunBeforeMap()
{
    RunSteps(2, 10);
}

// Starts behind the map step and stops before the scenarios, the history and the game state.
void CDatabaseLoadPhase::RunAfterMap()
{
    RunSteps(13, 29);
}

// Afterwards the phase holds no map: GetMap returns null and a second call gives an empty pointer,
// as it does when step 12 has not run. A map that is not taken is deleted with the phase.
std::unique_ptr<CMap> CDatabaseLoadPhase::TakeMap()
{
    return std::move(m_Map);
}

void CDatabaseLoadPhase::RunSteps(int first, int last)
{
    for (const SStep& step : Steps())
    {
        // Both bounds are inclusive: 2 and 10 run nine steps. A step without a loader is passed
        // over silently, so step 32 does nothing even in a full run.
        if (step.m_Number < first || step.m_Number > last || step.m_Load == nullptr)
            continue;
        (this->*step.m_Load)();
        // Reached only when the loader has returned. A loader that throws leaves no completion
        // line, so the last one in the log helps to show how far the phase came.
        if (step.m_Completion != nullptr)
            LOG(LOG_CATEGORY_SETUP) << step.m_Completion << std::endl;
    }
}

// Without a loading screen the text is not even looked up.
void CDatabaseLoadPhase::DrawText(const char* key, bool advancePicture)
{
    if (m_LoadingScreen != nullptr)
        m_LoadingScreen->DrawLoadingText(GetLocalisedText(key), advancePicture);
}

// The text opens the bracket that this line closes: "country database <" and 1.5 give "country
// database <1.5>". With restart the next interval begins at the reading just logged; without it
// the old start stays. Step 14 restarts, for instance, so the time logged in step 19 covers steps
// 15 to 19.
void CDatabaseLoadPhase::LogTime(const char* text, bool restart)
{
    const double now = m_Clock.GetTime();
    LOG(LOG_CATEGORY_TIMING) << text << (now - m_PhaseStart) << ">" << std::endl;
    if (restart)
        m_PhaseStart = now;
}

// The text must end with the opening bracket, since the closing one is written here.
void CDatabaseLoadPhase::LogMemory(const char* text)
{
    LOG(LOG_CATEGORY_MEMORY) << text << static_cast<long long>(GetUsedMemoryKB()) << " KB]" << std::endl;
}

// A file that cannot be opened throws CFileException, which stops the phase.
std::unique_ptr<CReader> CDatabaseLoadPhase::OpenCommon(ECommonFile file) const
{
    // Loaders name a file by its enum value only, so the choice between mod and base made in the
    // constructor holds for each of them. Each call opens a new reader.
    return std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(m_CommonFiles[file]));
}

void CDatabaseLoadPhase::StartTimer()
{
    // The start for the time that step 11 logs.
    m_PhaseStart = m_Clock.GetTime();
    DrawText("LOADING_DATABASES", false);
    LogMemory("Used RAM before databases loaded [");
}

void CDatabaseLoadPhase::RegisterKeys()
{
    // These registrations come before the first definition file is opened. Unload removes the
    // rules and the modifier keys last, after the databases.
    RegisterModifierKeys();
    BuildRuleDefinitions();
    RegisterMissionModifierKeys();
}

void CDatabaseLoadPhase::LoadIdeologies()
{
    CIdeologyDataBase::GetInstance().Load(OpenCommon(COMMON_IDEOLOGIES));
}

void CDatabaseLoadPhase::LoadTechnologyStructure()
{
    // The first of two passes. The categories must exist before the buildings look them up; the
    // technologies themselves follow in step 14, after the unit types.
    GetTechnologies().LoadStructure(OpenCommon(COMMON_TECHNOLOGY));
}

void CDatabaseLoadPhase::LoadStaticModifiers()
{
    // Both files fill the same database. The leading colons call the free function; without them
    // the name would find this member, which takes no arguments.
    CStaticModifierDataBase& database = CStaticModifierDataBase::GetInstance();
    ::LoadStaticModifiers(database, OpenCommon(COMMON_STATIC_MODIFIERS));
    ::LoadStaticModifiers(database, OpenCommon(COMMON_EVENT_MODIFIERS));
}

void CDatabaseLoadPhase::LoadMinisterTypes()
{
    CMinisterTypeDataBase::GetInstance().Load(OpenCommon(COMMON_MINISTER_TYPES));
}

void CDatabaseLoadPhase::LoadGovernmentPositions()
{
    CGovernmentPositionDataBase::GetInstance().Load(OpenCommon(COMMON_GOVERNMENT_POSITIONS));
}

void CDatabaseLoadPhase::LoadBuildings()
{
    CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // The types are read first and then linked: the second call is given a lookup that finds a
    // technology category by name. The links are pointers into the technology database, so that
    // database must stay as long as the buildings use them.
    buildings.Load(OpenCommon(COMMON_BUILDINGS));
    buildings.ResolveCompletionCategories(
        [](const std::string& name) -> const CTechnologyCategory* { return GetTechnologies().FindCategory(name); });
}

void CDatabaseLoadPhase::LoadGovernments()
{
    CGovernmentDataBase::GetInstance().Load(OpenCommon(COMMON_GOVERNMENTS));
}

void CDatabaseLoadPhase::LoadMessageTypes()
{
    // The handler finds its own files; they are not in the table of common files.
    CMessageHandler::GetInstance().LoadMessageTypeFiles();
}

void CDatabaseLoadPhase::EndDefinitionTimer()
{
    // No restart is needed, because the map step sets a new start when it is done.
    LogTime("Loading Databases <", false);
    LogMemory("Used RAM before Map Logics [");
    DrawText("INIT_MAP_LOGIC", false);
}

void CDatabaseLoadPhase::LoadMap()
{
    // The phase owns the map before the check below, so a map that failed to load is still deleted
    // with the phase when the exception leaves.
    m_Map.reset(CMap::CreateMap(m_LoadingScreen));
    // A map that did not load stops the phase: nothing may go on with half
    // a world.
    if (!m_Map->IsLoaded())
        throw CFileException(__FILE__, __LINE__, "the map did not load (see the error log)");
    LOG(LOG_CATEGORY_SETUP) << "Map Initialized" << std::endl;
    // Set after the map is made, so the map's own loading time is in neither the interval before
    // it nor the one after it.
    m_PhaseStart = m_Clock.GetTime();
}

void CDatabaseLoadPhase::LoadSubUnits()
{
    DrawText("LOADING_DATABASES2", false);
    // Both files are opened before the database is touched, so a missing one throws before any
    // unit type is read. The upgrades go first in the call and the combined arms second; both have
    // the same type, so the compiler would not notice a swap.
    std::unique_ptr<CReader> combinedArms = OpenCommon(COMMON_COMBINED_ARMS);
    std::unique_ptr<CReader> upgrades = OpenCommon(COMMON_UNIT_UPGRADES);
    CSubUnitDataBase::GetInstance().Load(std::move(upgrades), std::move(combinedArms));
}

void CDatabaseLoadPhase::LoadTechnologies()
{
    InitialiseTechnologies();
    // The interval began at the end of the map step and so covers the unit types of step 13 as
    // well.
    LogTime("units&techh database <", true);
}

void CDatabaseLoadPhase::LoadLaws()
{
    CLawDataBase::GetInstance().Load(OpenCommon(COMMON_LAWS));
}

// The gainable traits name their traits: they follow them. A world without
// them teaches no traits in battle.
void CDatabaseLoadPhase::LoadTraits()
{
    // Outside the try block: a missing traits file stops the whole phase, while a missing file of
    // gainable traits does not.
    CTraitDataBase::GetInstance().Load(OpenCommon(COMMON_TRAITS));
    try
    {
        // The reader is a temporary that is lent, not handed over. It lives until the end of this
        // statement, which is long enough for Load.
        CGainableTraitDataBase::GetInstance().Load(*OpenCommon(COMMON_GAINABLE_TRAITS));
    }
    catch (const CFileException& exception)
    {
        // The exception may come in the middle of the load, so the whole database is dropped
        // rather than kept half filled. The function then returns normally, and the step's
        // completion line is logged all the same. An exception of another type is not caught here
        // and stops the phase.
        CGainableTraitDataBase::SetInstance(nullptr);
        LOG(LOG_CATEGORY_ERROR) << "Cannot read " << m_CommonFiles[COMMON_GAINABLE_TRAITS] << ": "
                                << exception.GetText() << std::endl;
    }
}

void CDatabaseLoadPhase::LoadCombatTactics()
{
    CCombatTacticDataBase::GetInstance().Load(OpenCommon(COMMON_COMBAT_TACTICS));
}

void CDatabaseLoadPhase::ResolveTechnologies()
{
    // The technologies were read in step 14 and the combat tactics only in step 17, so this link
    // between them has to wait until now.
    GetTechnologies().ResolveTactics();
}

void CDatabaseLoadPhase::LoadCountries()
{
    // The countries name their graphical cultures, which the graphics
    // object reads at start-up; the phase reads them for a start without it.
    InitialiseGraphicalCultures();
    CCountryDataBase& countries = CCountryDataBase::GetInstance();
    countries.Load(OpenCommon(COMMON_COUNTRIES));
    countries.LoadColors(OpenCommon(COMMON_COUNTRY_COLORS));
    // Logged here and not through the step table, so that it stands before the time line.
    LOG(LOG_CATEGORY_SETUP) << "CountryDatabase Initialized" << std::endl;
    LogTime("country database <", true);
}

// Every country starts with the default models of every type, which the
// model files then read again by number.
void CDatabaseLoadPhase::LoadHistoricalModels()
{
    // The list can hold null entries, which are skipped. The defaults must be made before
    // LoadModels; in the other order they would come on top of what the model files set.
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        if (country != nullptr)
            country->CreateDefaultModels();
    CSubUnitDataBase::GetInstance().LoadModels();
}

void CDatabaseLoadPhase::LoadOccupationPolicies()
{
    COccupationPolicyDataBase::GetInstance().Load(OpenCommon(COMMON_OCCUPATION_POLICIES));
}

void CDatabaseLoadPhase::LoadStrategicResources()
{
    ::LoadStrategicResources(CStrategicResourceDataBase::GetInstance(), OpenCommon(COMMON_STRATEGIC_RESOURCES));
}

void CDatabaseLoadPhase::LoadTriggeredModifiers()
{
    ::LoadTriggeredModifiers(CTriggeredModifierDataBase::GetInstance(), OpenCommon(COMMON_TRIGGERED_MODIFIERS));
}

void CDatabaseLoadPhase::LoadMusic()
{
    // The steps run in the order of the table in Steps(), not of these definitions: the on-actions
    // below are step 24 and the songs step 25.
    CMusicManager::GetInstance()->LoadSongFiles();
}

void CDatabaseLoadPhase::LoadOnActions()
{
    COnActionDataBase::GetInstance().Load(OpenCommon(COMMON_ON_ACTIONS));
}

void CDatabaseLoadPhase::LoadCasusBelliTypes()
{
    CCasusBelliTypeDataBase::GetInstance().Load(OpenCommon(COMMON_CB_TYPES));
}

void CDatabaseLoadPhase::LoadMissionsAndDecisions()
{
    // Missions and decisions come from folders of their own, so neither call takes a reader from
    // the common table.
    CMissionDataBase::GetInstance().LoadMissions();
    CDecisionDataBase::GetInstance().LoadDecisions();
}

void CDatabaseLoadPhase::LoadRebelTypes()
{
    CRebelTypeDataBase::Load(CRebelTypeDataBase::GetInstance(), OpenCommon(COMMON_REBEL_TYPES));
}

void CDatabaseLoadPhase::LoadCovertOperations()
{
    CCovertOpsMissionDataBase::GetInstance().Load(OpenCommon(COMMON_COVERT_OPS));
    // Covers steps 20 to 29, since step 19 was the last to restart the timer. No restart here,
    // because the scenario step sets its own.
    LogTime("final pass of databases <", false);
}

void CDatabaseLoadPhase::LoadScenarioList()
{
    LoadScenarios();
    // Set after the scenarios are read, so their time is not counted in the history's.
    m_PhaseStart = m_Clock.GetTime();
}

void CDatabaseLoadPhase::LoadHistory()
{
    // The only text of the phase that also advances the picture.
    DrawText("LOADING_HISTORY", true);
    CHistoryDataBase::GetInstance().Load();
    LOG(LOG_CATEGORY_SETUP) << "History Initialized" << std::endl;
    LogTime("Loading History Database <", false);
}

void CDatabaseLoadPhase::MakeGameState()
{
    // The aims are not opened through OpenCommon: no loader of the phase uses COMMON_FACTION_AIMS,
    // and the game state reads them itself. This comes last, when the definitions and the history
    // are loaded.
    CCurrentGameState::Get().ReadFactionAims();
}

void CDatabaseLoadPhase::Unload()
{
    // The events' triggers and effects point into the databases below.
    CEventManager::GetInstance().Clear();
    // From here the order runs roughly against that of the loading, so that what points at a
    // definition goes before it. The countries go before their graphical cultures, the gainable
    // traits before the traits they name, and the buildings before the technology database that
    // holds their categories. Keep to this when adding a database.
    CScenarioList::Delete();
    COnActionDataBase::SetInstance(nullptr);
    CMusicManager::SetInstance(nullptr);
    CCountryDataBase::DeleteInstance();
    CGraphicalCultureDataBase::DeleteInstance();
    CCovertOpsMissionDataBase::SetInstance(nullptr);
    CCasusBelliTypeDataBase::SetInstance(nullptr);
    CDecisionDataBase::SetInstance(nullptr);
    CMissionDataBase::SetInstance(nullptr);
    CRebelTypeDataBase::SetInstance(nullptr);
    CTriggeredModifierDataBase::SetInstance(nullptr);
    CStrategicResourceDataBase::SetInstance(nullptr);
    COccupationPolicyDataBase::SetInstance(nullptr);
    CGainableTraitDataBase::SetInstance(nullptr);
    CTraitDataBase::SetInstance(nullptr);
    CCombatTacticDataBase::DeleteInstance();
    CLawDataBase::SetInstance(nullptr);
    CSubUnitDataBase::DeleteInstance();
    CGovernmentDataBase::SetInstance(nullptr);
    CBuildingDataBase::SetInstance(nullptr);
    CGovernmentPositionDataBase::SetInstance(nullptr);
    CMinisterTypeDataBase::SetInstance(nullptr);
    CStaticModifierDataBase::SetInstance(nullptr);
    CTechnologyDataBase::SetInstance(nullptr);
    CIdeologyDataBase::SetInstance(nullptr);
    // The rules and the modifier keys were made first, in step 2, and go last, once the databases
    // read after them are gone.
    DeleteRuleDefinitions();
    DeleteModifierKeys();
}

void LoadDatabasesBeforeMap()
{
    // Static because the phase keeps a reference to it. The phase itself is a temporary that ends
    // with the next statement; what it loaded stays in the databases' own instances. The system is
    // dereferenced, so it must exist before the call.
    static CNullClock clock;
    CDatabaseLoadPhase(clock, nullptr, *CSystem::GetInstance()).RunBeforeMap();
}

void LoadDatabasesAfterMap()
{
    static CNullClock clock;
    // A new phase object, which shares nothing with the one before the map except the databases.
    // It builds its path table anew, so the directory settings must be the same for both halves,
    // or they would read from different folders.
    CDatabaseLoadPhase(clock, nullptr, *CSystem::GetInstance()).RunAfterMap();
}

void UnloadDatabases()
{
    // Needs no phase object, as the definitions live in their databases and not in the phase that
    // loaded them.
    CDatabaseLoadPhase::Unload();
}
