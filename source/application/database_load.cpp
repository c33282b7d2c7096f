// The database load phase: the definition files of the common folder in the
// application's order.

#include "application/database_load.h"

#include "country/country_database.h"
#include "diplomacy/casus_belli_type.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister_type.h"
#include "institutions/occupation_policy.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "mapobjects/graphical_culture_type.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "rules/rule.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"
#include "rules/triggered_modifier.h"
#include "units/subunit_database.h"
#include "units/traits.h"

namespace
{
// Loads one file of the common folder into a database whose Load takes the opened reader, then
// logs the completion text. The log line comes after Load returns, so the last one in the setup
// log shows how far loading got.
template <class TDataBase>
void LoadCommonFile(TDataBase& database, const char* file, const char* completion)
{
    database.Load(OpenDataFileReader(DIRECTORY_COMMON, file));
    LOG(LOG_CATEGORY_SETUP) << completion << std::endl;
}
} // namespace

void LoadDatabasesBeforeMap()
{
    RegisterModifierKeys();
    BuildRuleDefinitions();
    RegisterMissionModifierKeys();
    LoadCommonFile(CIdeologyDataBase::GetInstance(), "ideologies.txt", "IdeologyDataBase Initialized");
    // Only the folders and categories are made here, early enough for the building types below;
    // the technologies themselves follow in LoadDatabasesAfterMap.
    InitialiseTechnologyStructure();
    InitialiseStaticModifiers();
    LoadCommonFile(CMinisterTypeDataBase::GetInstance(), "minister_types.txt", "MinisterTypeDataBase Initialized");
    LoadCommonFile(CGovernmentPositionDataBase::GetInstance(), "government_positions.txt",
                   "GovernmentPositionDataBase Initialized");
    InitialiseBuildingTypes();
    // Building types refer to technology categories by name. The lookup goes to the structure made
    // above, so this call cannot move ahead of InitialiseTechnologyStructure.
    CBuildingDataBase::GetInstance().ResolveCompletionCategories(
        [](const std::string& name) -> const CTechnologyCategory* { return GetTechnologies().FindCategory(name); });
    LOG(LOG_CATEGORY_SETUP) << "BuildingDatabase Initialized" << std::endl;
    LoadCommonFile(CGovernmentDataBase::GetInstance(), "governments.txt", "GovernmentDatabase Initialized");
}

void LoadDatabasesAfterMap()
{
    InitialiseSubUnitTypes();
    // Adds the technologies to the structure from the first half; it runs after the unit types and
    // before ResolveTactics.
    InitialiseTechnologies();
    LoadCommonFile(CLawDataBase::GetInstance(), "laws.txt", "LawDataBase Initialized");
    InitialiseTraits();
    // The combat tactics load here once they exist; the technologies' tactic
    // values are resolved after them.
    GetTechnologies().ResolveTactics();
    InitialiseGraphicalCultures();
    InitialiseCountries();
    LoadCommonFile(COccupationPolicyDataBase::GetInstance(), "occupation_policies.txt",
                   "OccupationPolicyDataBase Initialized");
    InitialiseStrategicResources();
    InitialiseTriggeredModifiers();
    InitialiseCasusBelliTypes();
    // Opened and loaded without LoadCommonFile, so no completion line is logged here for this
    // file.
    CCovertOpsMissionDataBase::GetInstance().Load(OpenDataFileReader(DIRECTORY_COMMON, "covert_ops.txt"));
}

// Takes the databases down in the reverse of their loading order, apart from the countries and
// graphical cultures, which are moved to the front. A new database needs its line here at the
// place that mirrors its load, or it outlives the unload.
void UnloadDatabases()
{
    CCountryDataBase::DeleteInstance();
    CGraphicalCultureDataBase::DeleteInstance();
    CCovertOpsMissionDataBase::SetInstance(nullptr);
    CCasusBelliTypeDataBase::SetInstance(nullptr);
    CTriggeredModifierDataBase::SetInstance(nullptr);
    CStrategicResourceDataBase::SetInstance(nullptr);
    COccupationPolicyDataBase::SetInstance(nullptr);
    CTraitDataBase::SetInstance(nullptr);
    CLawDataBase::SetInstance(nullptr);
    CSubUnitDataBase::DeleteInstance();
    CGovernmentDataBase::SetInstance(nullptr);
    CBuildingDataBase::SetInstance(nullptr);
    CGovernmentPositionDataBase::SetInstance(nullptr);
    CMinisterTypeDataBase::SetInstance(nullptr);
    CStaticModifierDataBase::SetInstance(nullptr);
    // One call drops both halves of the technology data, the structure and the technologies.
    CTechnologyDataBase::SetInstance(nullptr);
    CIdeologyDataBase::SetInstance(nullptr);
    DeleteRuleDefinitions();
    DeleteModifierKeys();
}
