// Building types, the null building and the building database.

#include "map/building.h"

#include "map/map_point.h"
#include "persistence/keywords.h"
#include "persistence/keyword_table.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"

#include <utility>

namespace
{
// Reads the building types from a data file and keeps them in one database, whose pointer this
// function holds. Load puts the null building first, then creates and adds a type for each named
// block and has ReadMember fill it. Names of other types are only stored while the file is read;
// ResolvePrerequisites turns them into pointers once every type exists. Completion categories are
// resolved in a separate call, with a finder the caller supplies. The database owns its types
// except the null building, so pointers to them last only until the next Clear.
std::unique_ptr<CBuildingDataBase>& Instance()
{
    static std::unique_ptr<CBuildingDataBase> instance;
    return instance;
}

// A list of bare names; a value that is no block is a single name.
void ReadNameList(CReader& reader, CList<std::string>& names)
{
    if (!reader.IsValueBlock())
    {
        names.AddTail(std::string(reader.GetValueText()));
        return;
    }
    ReadTokenList(reader, [&names](int, std::string_view text) { names.AddTail(std::string(text)); });
}

// A count from the file that must not be negative.
void ReadCount(CReader& reader, int& count, const std::string& building)
{
    // Read into a local, so that a value that cannot be read or is negative leaves the count as it
    // was: -3 is logged and dropped, while 0 is accepted.
    int value = 0;
    if (!reader.ReadInt(value))
        return;
    if (value < 0)
    {
        LOG(LOG_CATEGORY_ERROR) << "Building '" << building << "' gives " << reader.GetKeyText() << " " << value
                                << ", which is negative, in file " << reader.GetPath() << " near line "
                                << reader.GetLine() << std::endl;
        return;
    }
    count = value;
}
} // namespace

// Starts on the null modifier, so the definition can be asked for its index or IsNull before any
// key was read.
CModifierEntry::CModifierEntry() : m_Definition(&CNullModifier::GetInstance())
{
}

CModifierEntry::~CModifierEntry() = default;

// Members are initialised in the order the class declares them, not the order written here. The
// token must come before m_Name, which moves the name away, and the display name after it, as it
// is looked up from m_Name.
CBuilding::CBuilding(std::string name, int index)
    : m_Token(CLexer::AddDynamicToken(name)),
      m_Name(std::move(name)),
      m_DisplayName(GetLocalisedText(m_Name)),
      m_Index(index)
{
}

CBuilding::~CBuilding() = default;

void CBuilding::WriteMembers(CWriter&) const
{
}

bool CBuilding::ReadMember(CReader& reader, int token)
{
    bool flag = false;
    switch (token)
    {
    case TOKEN_cost: reader.ReadFixedPoint(m_Cost); return true;
    case TOKEN_time: ReadCount(reader, m_Time, m_Name); return true;
    // These four only ever switch their flag on.
    case TOKEN_capital: m_Capital = (reader.ReadBool(flag) && flag) || m_Capital; return true;
    case TOKEN_port: m_Port = (reader.ReadBool(flag) && flag) || m_Port; return true;
    case TOKEN_onmap: m_OnMap = (reader.ReadBool(flag) && flag) || m_OnMap; return true;
    case TOKEN_visibility: m_Visibility = (reader.ReadBool(flag) && flag) || m_Visibility; return true;
    case TOKEN_max_level: ReadCount(reader, m_MaxLevel, m_Name); return true;
    case TOKEN_on_completion: reader.ReadString(m_CompletionCategoryName); return true;
    case TOKEN_completion_size: reader.ReadFixedPoint(m_CompletionSize); return true;
    case TOKEN_damage_factor: reader.ReadFixedPoint(m_DamageFactor); return true;
    case TOKEN_show_for_province: reader.ReadBool(m_ShowForProvince); return true;
    // Names are added to the list, so a repeated key extends it and does not replace it.
    case TOKEN_prerequisites: ReadNameList(reader, m_PrerequisiteNames); return true;
    case TOKEN_not_if_x_exists: ReadNameList(reader, m_ExclusionNames); return true;
    case TOKEN_confirm: reader.ReadBool(m_Confirm); return true;
    case TOKEN_orientation: reader.ReadBool(m_Orientation); return true;
    case TOKEN_repair: reader.ReadBool(m_Repair); return true;
    default: break;
    }
    // Tried only after the type's own keys. An entry has one definition and one value, so when a
    // block gives several modifier keys the last one read stands.
    if (const CModifierDefinition* definition = FindModifierKey(token))
    {
        CFixedPoint value;
        reader.ReadFixedPoint(value);
        SetModifierDefinition(*definition);
        SetValue(value);
        return true;
    }
    // Keys for other readers of the file are passed over, a block value whole,
    // so that its contents are not taken for keys of the type.
    reader.SkipValue();
    return true;
}

// The text was looked up once, in the constructor; GetShortName looks its text up anew at each
// call.
std::string CBuilding::GetName() const
{
    return m_DisplayName;
}

std::string CBuilding::GetShortName() const
{
    return GetLocalisedText(m_Name + "_short");
}

bool CBuilding::IsValid() const
{
    return true;
}

std::string CBuilding::GetModifierDescription() const
{
    // The null key has no slot of its own: giving its index a value would
    // describe another key.
    if (GetModifierDefinition().IsNull())
        return std::string();
    // A temporary modifier holding just this one value is built to borrow its tooltip text.
    CModifier modifier;
    modifier.SetValue(GetModifierDefinition().GetIndex(), GetValue());
    return std::string() + modifier.GetTooltip();
}

// A type's own name or an unknown one is logged and left out, and the rest of the list is still
// resolved. Both name lists are emptied at the end, so a second call adds nothing twice.
void CBuilding::ResolvePrerequisites(const CBuildingDataBase& database)
{
    for (const std::string& name : m_PrerequisiteNames)
    {
        CBuilding* building = database.FindByName(name);
        if (building == this)
            LOG(LOG_CATEGORY_ERROR) << "Building '" << name << "' defined as its own prerequisit." << std::endl;
        else if (building == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Unknown building '" << name << "' referred to in prerequisited list."
                                    << std::endl;
        else
            m_Prerequisites.AddTail(building);
    }
    m_PrerequisiteNames.RemoveAll();
    for (const std::string& name : m_ExclusionNames)
    {
        CBuilding* building = database.FindByName(name);
        if (building == this)
            LOG(LOG_CATEGORY_ERROR) << "Building '" << name << "' defined as its own not-if." << std::endl;
        else if (building == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Unknown building '" << name << "' referred to in not-if list." << std::endl;
        else
            m_Exclusions.AddTail(building);
    }
    m_ExclusionNames.RemoveAll();
}

// Index 0 matches its place in the database, where Load adds it before any type from the file.
CNullBuilding::CNullBuilding() : CBuilding(NAME, 0)
{
}

CNullBuilding& CNullBuilding::GetInstance()
{
    // Province buildings and slots refer to it for the whole run, so it is never deleted.
    static CNullBuilding* const instance = new CNullBuilding();
    return *instance;
}

bool CNullBuilding::IsValid() const
{
    return false;
}

CBuildingDataBase::CBuildingDataBase()
{
    // The five special slots point at the null building until Load finds a type for them, so they
    // are never null pointers.
    CBuilding& null = CNullBuilding::GetInstance();
    m_AirBase = m_NavalBase = m_AntiAir = m_Underground = m_Industry = &null;
}

CBuildingDataBase::~CBuildingDataBase()
{
    Clear();
}

CBuildingDataBase& CBuildingDataBase::GetInstance()
{
    std::unique_ptr<CBuildingDataBase>& instance = Instance();
    // Created empty on first use; nothing is loaded here. Peek returns null until then and creates
    // nothing.
    if (!instance)
        instance = std::make_unique<CBuildingDataBase>();
    return *instance;
}

const CBuildingDataBase* CBuildingDataBase::Peek()
{
    return Instance().get();
}

void CBuildingDataBase::SetInstance(std::unique_ptr<CBuildingDataBase> database)
{
    // The database held before is destroyed here together with its types, so no pointer to them
    // may be kept across this call.
    Instance() = std::move(database);
}

void CBuildingDataBase::Add(CBuilding* building)
{
    // Owns the building until both containers have it, so an exception on the way deletes it. The
    // null building is left out, as it must never be deleted.
    std::unique_ptr<CBuilding> owned(building != &CNullBuilding::GetInstance() ? building : nullptr);
    // Room is made before the table is changed, so the push_back below cannot fail and leave a
    // type in the table but not in the list.
    m_Entries.reserve(m_Entries.size() + 1);
    m_Table.Add(building);
    m_Entries.push_back(building);
    owned.release();
}

void CBuildingDataBase::Clear()
{
    // The table and the list are both emptied before any type is deleted, so neither holds a
    // deleted type at any moment.
    m_Table.RemoveAll();
    std::vector<CBuilding*> entries;
    entries.swap(m_Entries);
    for (CBuilding* building : entries)
        if (building != &CNullBuilding::GetInstance())
            delete building;
    // The slots may still point at types just deleted, so they go back to the null building.
    CBuilding& null = CNullBuilding::GetInstance();
    m_AirBase = m_NavalBase = m_AntiAir = m_Underground = m_Industry = &null;
}

void CBuildingDataBase::Load(std::unique_ptr<CReader> reader)
{
    // Everything from an earlier load is deleted first. Without a reader the database ends up with
    // the null building alone.
    Clear();
    Add(&CNullBuilding::GetInstance());
    if (reader)
    {
        std::string name;
        while (ReadNextNamedBlock(*reader, name))
        {
            // The count is taken before Add, so the index is the place the type is about to get: 1
            // for the first type, after the null building at 0.
            CBuilding* building = new CBuilding(name, GetCount());
            // Added before its block is read, so the database already owns the type if reading
            // throws.
            Add(building);
            reader->ReadBlock(*building);
            // A later type with the same key takes the slot.
            const CModifierDefinition& key = building->GetModifierDefinition();
            // A type that gave no modifier key fills no special slot.
            if (key.IsNull())
                continue;
            switch (key.GetIndex())
            {
            case MODIFIER_AIR_CAPACITY: m_AirBase = building; break;
            case MODIFIER_NAVAL_CAPACITY: m_NavalBase = building; break;
            case MODIFIER_LOCAL_ANTI_AIR: m_AntiAir = building; break;
            case MODIFIER_IC: m_Industry = building; break;
            case MODIFIER_LOCAL_UNDERGROUND: m_Underground = building; break;
            default: break;
            }
        }
    }

    // After the whole file, so that a type may need one defined later.
    for (CBuilding* building : m_Entries)
        building->ResolvePrerequisites(*this);
    for (std::size_t n = 0; n < m_Entries.size(); ++n)
        LOG(LOG_CATEGORY_SETUP) << "Building #" << n << " tag = " << m_Entries[n]->GetKey()
                                << " name = " << m_Entries[n]->GetName() << std::endl;
    reader.reset();
}

void CBuildingDataBase::ResolveCompletionCategories(
    const std::function<const CTechnologyCategory*(const std::string& name)>& findCategory)
{
    for (CBuilding* building : m_Entries)
    {
        // The finder is asked for each type, the null building included. With no finder, or when
        // it returns null, the type keeps the category it had.
        const CTechnologyCategory* category =
            findCategory ? findCategory(building->GetCompletionCategoryName()) : nullptr;
        if (category != nullptr)
            building->SetCompletionCategory(category);
    }
}

CBuilding* CBuildingDataBase::FindByName(std::string_view name) const
{
    return m_Table.Find(name);
}

CBuilding* CBuildingDataBase::GetAt(int index) const
{
    // An index out of range, negative ones included, gives a null pointer and not the null
    // building, which is what index 0 gives after a load.
    return index >= 0 && static_cast<std::size_t>(index) < m_Entries.size() ? m_Entries[static_cast<std::size_t>(index)]
                                                                             : nullptr;
}

void InitialiseBuildingTypes()
{
    // Calling this again replaces every type, so pointers from the earlier load must be dropped
    // first.
    CBuildingDataBase::GetInstance().Load(OpenDataFileReader(DIRECTORY_COMMON, "buildings.txt"));
}
