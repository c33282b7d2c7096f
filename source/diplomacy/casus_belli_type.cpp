// Casus belli types: reading a type, its database and the peace order.

#include "diplomacy/casus_belli_type.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "script/event_scope.h"
#include "text/localised_text.h"

#include <utility>

namespace
{
// Loads the casus belli types into one shared database and answers lookups by name and index and
// questions of validity. Loading clears the database down to the null type, appends a type for
// each named block, and hands out peace positions once the whole file is read, so the order may
// stand anywhere in it. A type's index is its position in the list. Lookups that fail return the
// first entry, so the null type must stay at the front.
std::unique_ptr<CCasusBelliTypeDataBase>& Instance()
{
    static std::unique_ptr<CCasusBelliTypeDataBase> instance;
    return instance;
}

const char* const PEACE_ORDER_KEY = "peace_order";
} // namespace

CCasusBelliType::CCasusBelliType(std::string name, int index) : m_Index(index), m_Name(std::move(name))
{
}

CCasusBelliType::~CCasusBelliType() = default;

void CCasusBelliType::WriteMembers(CWriter&) const
{
}

// Returns true for a key it has consumed and false for one it does not know. Keys missing from the
// block leave the member's default in place, such as 12 months or a truce of 60.
bool CCasusBelliType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_sprite_index: ReadSpriteIndex(reader); return true;
    case TOKEN_is_valid: reader.ReadBlock(m_Validity); return true;
    case TOKEN_is_valid_join: reader.ReadBlock(m_JoinValidity); return true;
    case TOKEN_prerequisites: reader.ReadBlock(m_Prerequisites); return true;
    case TOKEN_allowed_regions: reader.ReadBlock(m_AllowedRegions); return true;
    case TOKEN_allowed_province: reader.ReadBlock(m_AllowedProvince); return true;
    case TOKEN_allowed_countries: reader.ReadBlock(m_AllowedCountries); return true;
    case TOKEN_peace_cost_factor: reader.ReadFixedPoint(m_PeaceCostFactor); return true;
    case TOKEN_penalty_factor: reader.ReadFixedPoint(m_PenaltyFactor); return true;
    case TOKEN_threat: reader.ReadFixedPoint(m_Threat); return true;
    case TOKEN_truce_months: reader.ReadInt(m_TruceMonths); return true;
    case TOKEN_months: reader.ReadInt(m_Months); return true;
    case TOKEN_po_demand_region:
    case TOKEN_po_install_government:
    case TOKEN_po_change_government:
    case TOKEN_po_annex:
    case TOKEN_po_demand_provinces:
    case TOKEN_po_puppet: ReadPeaceOption(reader, token); return true;
    case TOKEN_is_triggered_only: reader.ReadBool(m_TriggeredOnly); return true;
    case TOKEN_mutual: reader.ReadBool(m_Mutual); return true;
    case TOKEN_always: reader.ReadBool(m_Always); return true;
    case TOKEN_handles_peace: reader.ReadBool(m_HandlesPeace); return true;
    case TOKEN_is_civil_war: reader.ReadBool(m_CivilWar); return true;
    case TOKEN_war_name: reader.ReadString(m_WarName); return true;
    case TOKEN_country_desc: reader.ReadString(m_CountryDescription); return true;
    case TOKEN_prov_desc: reader.ReadString(m_ProvinceDescription); return true;
    case TOKEN_on_add: ReadEffectBlock(reader, m_OnAdd); return true;
    case TOKEN_on_completion: ReadEffectBlock(reader, m_OnCompletion); return true;
    default: return false;
    }
}

// Each member of the block goes through the effect factory.
void CCasusBelliType::ReadEffectBlock(CReader& reader, CEffect& effect)
{
    reader.ReadBlock(effect);
}

void CCasusBelliType::ReadSpriteIndex(CReader& reader)
{
    // Read into a local first, so a value that cannot be read leaves the sprite index unchanged.
    int index = 0;
    if (reader.ReadInt(index))
        m_SpriteIndex = index;
}

void CCasusBelliType::ReadPeaceOption(CReader& reader, int token)
{
    // Only an option set to yes is recorded; any other value leaves it out. The value is merely
    // looked at here, so SkipValue has to consume it in both cases.
    if (reader.GetValueType() == TOKEN_yes)
        m_PeaceOptions.push_back(token);
    reader.SkipValue();
}

bool CCasusBelliType::IsValid(const CEventScope& scope) const
{
    return m_Validity.IsTrue(scope);
}

// Builds two linked scopes: conditions see the target as the current country and reach the user
// through the root. Swapping the arguments asks the opposite question. Both scopes live only for
// this call.
bool CCasusBelliType::IsValidFor(const CCountryTag& user, const CCountryTag& target) const
{
    CEventScope root(0, nullptr);
    root.SetCountry(user);
    CEventScope scope(0, nullptr);
    scope.SetCountry(target);
    scope.SetRoot(&root);
    return IsValid(scope);
}

std::string CCasusBelliType::GetLocalisedName() const
{
    return GetLocalisedText(m_Name);
}

CNullCasusBelliType::CNullCasusBelliType() : CCasusBelliType(NAME, 0)
{
}

bool CNullCasusBelliType::IsValid(const CEventScope&) const
{
    return false;
}

CCasusBelliTypeDataBase::CCasusBelliTypeDataBase()
{
    // Puts the null type in place at once, so that lookups have their fallback even before a file
    // is loaded.
    Clear();
}

CCasusBelliTypeDataBase::~CCasusBelliTypeDataBase() = default;

CCasusBelliTypeDataBase& CCasusBelliTypeDataBase::GetInstance()
{
    std::unique_ptr<CCasusBelliTypeDataBase>& instance = Instance();
    if (!instance)
        instance = std::make_unique<CCasusBelliTypeDataBase>();
    return *instance;
}

void CCasusBelliTypeDataBase::SetInstance(std::unique_ptr<CCasusBelliTypeDataBase> database)
{
    // The previous database is destroyed here with all its types, so references taken from it must
    // not be kept across this call.
    Instance() = std::move(database);
}

// Destroys every type, then adds the null type before anything else so that it gets position 0,
// matching the index its constructor sets.
void CCasusBelliTypeDataBase::Clear()
{
    m_Types.clear();
    m_ByName.clear();
    m_Types.push_back(std::make_unique<CNullCasusBelliType>());
    m_ByName[CNullCasusBelliType::NAME] = 0;
}

// A null reader is accepted: the database is then left with the null type alone, and the missing
// order is logged.
void CCasusBelliTypeDataBase::Load(std::unique_ptr<CReader> reader)
{
    Clear();
    std::vector<std::string> order;
    std::string name;
    while (reader && ReadNextNamedBlock(*reader, name))
    {
        // This block shares the top level of the file with the types but is a list of their names,
        // so it must not become a type.
        if (name == PEACE_ORDER_KEY)
        {
            ReadStringVector(*reader, order);
            continue;
        }
        // Taken before the type is appended, so it equals the position the type will get: the null
        // type holds 0 and the first type of the file gets 1. Of two types with one name, the
        // earlier remains reachable by index.
        const int index = GetCount();
        m_Types.push_back(std::make_unique<CCasusBelliType>(name, index));
        // A second type of the same name takes the name over.
        m_ByName[name] = index;
        reader->ReadBlock(*m_Types.back());
    }
    if (order.empty())
        LOG(LOG_CATEGORY_SETUP) << "No peace execution order found in the casus belli file." << std::endl;
    else
        AssignPeaceOrder(order);
    for (const auto& type : m_Types)
        LOG(LOG_CATEGORY_SETUP) << "Casus Belli Types #" << type->GetIndex() << " tag = " << type->GetName()
                                << std::endl;
}

// Gives each type its zero-based position in the order. The inner loop does not stop at a match,
// so the last mention counts: in the order a, b, a the type a gets 2 and b gets 1. A type not
// listed keeps 0, the same number as the first one listed, and is logged.
void CCasusBelliTypeDataBase::AssignPeaceOrder(const std::vector<std::string>& order)
{
    for (const auto& type : m_Types)
    {
        bool found = false;
        for (std::size_t position = 0; position < order.size(); ++position)
        {
            if (order[position] == type->GetName())
            {
                type->SetPeaceOrder(static_cast<int>(position));
                found = true;
            }
        }
        // The null type is not expected in the order, so its absence is not logged.
        if (!found && type->IsDefined())
            LOG(LOG_CATEGORY_SETUP) << "Could not find peace execution order for casus belli: " << type->GetName()
                                    << std::endl;
    }
}

const CCasusBelliType& CCasusBelliTypeDataBase::GetByName(const std::string& name) const
{
    const auto found = m_ByName.find(name);
    return found != m_ByName.end() ? *m_Types[static_cast<std::size_t>(found->second)] : *m_Types.front();
}

const CCasusBelliType& CCasusBelliTypeDataBase::GetByIndex(int index) const
{
    // The range is checked on the signed value before the cast, since -1 would turn into a huge
    // position.
    return index >= 0 && index < GetCount() ? *m_Types[static_cast<std::size_t>(index)] : *m_Types.front();
}

void InitialiseCasusBelliTypes()
{
    // Fills the current database in place, so a database set earlier with SetInstance loses its
    // contents but stays the same object.
    CCasusBelliTypeDataBase::GetInstance().Load(OpenDataFileReader(DIRECTORY_COMMON, "cb_types.txt"));
    LOG(LOG_CATEGORY_SETUP) << "CasusBelliTypeDataBase Initialized" << std::endl;
}
