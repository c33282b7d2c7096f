// Strategic resources: the resources, the null resource, their database and
// the loading of their file.

#include "rules/strategic_resource.h"

#include "persistence/keyword_table.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"

#include <utility>

namespace
{
// Builds the list of strategic resources and finds them by name or by index. Loading empties the
// given database, adds the null resource first, then creates, adds and reads one resource for each
// named block. GetResource falls back to the null resource on a miss, while FindByName and GetAt
// return null. The slot below holds the program-wide database, which GetInstance makes on demand
// and SetInstance replaces.
std::unique_ptr<CStrategicResourceDataBase>& StrategicResourceDataBaseSlot()
{
    static std::unique_ptr<CStrategicResourceDataBase> instance;
    return instance;
}

int NullResourceToken()
{
    // An id of 0 means the name is not a keyword yet; only then is a dynamic token made, so an
    // existing id is reused.
    const int token = FindKeyword(CNullStrategicResource::NAME);
    return token != 0 ? token : CLexer::AddDynamicToken(CNullStrategicResource::NAME);
}
} // namespace

CStrategicResource::CStrategicResource(std::string tag, int index, int token)
    : m_Token(token), m_Tag(std::move(tag)), m_Index(index)
{
}

CStrategicResource::~CStrategicResource() = default;

std::string CStrategicResource::GetName() const
{
    return GetLocalisedText(m_Tag);
}

std::string CStrategicResource::GetDescription() const
{
    return GetLocalisedText(m_Tag + "_desc");
}

bool CStrategicResource::IsValid() const
{
    return true;
}

CNullStrategicResource::CNullStrategicResource() : CStrategicResource(NAME, 0, NullResourceToken())
{
}

CNullStrategicResource& CNullStrategicResource::GetInstance()
{
    // Provinces refer to it for the whole run, so it is never deleted.
    static CNullStrategicResource* const instance = new CNullStrategicResource();
    return *instance;
}

bool CNullStrategicResource::IsValid() const
{
    return false;
}

CStrategicResourceDataBase::~CStrategicResourceDataBase()
{
    // The list holds raw pointers, so the vector's own destructor would free no resource.
    Clear();
}

CStrategicResourceDataBase& CStrategicResourceDataBase::GetInstance()
{
    std::unique_ptr<CStrategicResourceDataBase>& instance = StrategicResourceDataBaseSlot();
    if (!instance)
        instance = std::make_unique<CStrategicResourceDataBase>();
    return *instance;
}

void CStrategicResourceDataBase::SetInstance(std::unique_ptr<CStrategicResourceDataBase> database)
{
    // References and resource pointers taken from the old database dangle after this.
    StrategicResourceDataBaseSlot() = std::move(database);
}

void CStrategicResourceDataBase::Add(CStrategicResource* resource)
{
    if (resource == nullptr)
        return;
    // Owned from here on, so that a failed allocation below does not leak it.
    std::unique_ptr<CStrategicResource> owned(resource != &CNullStrategicResource::GetInstance() ? resource : nullptr);
    // Making room first means push_back cannot fail once the table holds the pointer; otherwise
    // owned would delete a resource the table still refers to.
    m_Entries.reserve(m_Entries.size() + 1);
    m_Table.Add(resource);
    m_Entries.push_back(resource);
    // Both containers hold the resource now, so Clear becomes responsible for deleting it. For the
    // null resource owned is empty and this does nothing.
    owned.release();
}

CStrategicResource* CStrategicResourceDataBase::FindByName(std::string_view name) const
{
    return m_Table.Find(name);
}

CStrategicResource& CStrategicResourceDataBase::GetResource(std::string_view name) const
{
    CStrategicResource* resource = m_Table.Find(name);
    return resource != nullptr ? *resource : CNullStrategicResource::GetInstance();
}

CStrategicResource* CStrategicResourceDataBase::GetAt(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge size. With 3 entries, 2
    // gives the last one, and 3 or -1 gives null.
    return index >= 0 && static_cast<size_t>(index) < m_Entries.size() ? m_Entries[static_cast<size_t>(index)]
                                                                        : nullptr;
}

void CStrategicResourceDataBase::Clear()
{
    // The table goes first, so it never refers to a deleted resource.
    m_Table.RemoveAll();
    std::vector<CStrategicResource*> entries;
    entries.swap(m_Entries);
    for (CStrategicResource* resource : entries)
        if (resource != &CNullStrategicResource::GetInstance())
            delete resource;
}

void LoadStrategicResources(CStrategicResourceDataBase& database, std::unique_ptr<CReader> reader)
{
    // Loading again starts over, so that every index is the resource's
    // position in the list.
    database.Clear();
    // This takes position 0, matching the index fixed in the null resource's constructor. Without
    // a reader it stays the only entry.
    database.Add(&CNullStrategicResource::GetInstance());
    if (reader)
    {
        std::string name;
        while (ReadNextNamedBlock(*reader, name))
        {
            const int token = RegisterDataKeyword(name);
            // The count before Add is the position the resource will get: the first block gets 1,
            // the second 2.
            CStrategicResource* resource = new CStrategicResource(name, database.GetCount(), token);
            // Added before its block is read, so the database already owns it if reading throws.
            database.Add(resource);
            reader->ReadBlock(*resource);
        }
    }

    const std::vector<CStrategicResource*>& entries = database.GetEntries();
    for (size_t n = 0; n < entries.size(); ++n)
        LOG(LOG_CATEGORY_SETUP) << "StrategicResource #" << n << " tag = " << entries[n]->GetTag()
                                << " name = " << entries[n]->GetName() << std::endl;
}

void InitialiseStrategicResources()
{
    LoadStrategicResources(CStrategicResourceDataBase::GetInstance(),
                           OpenDataFileReader(DIRECTORY_COMMON, "strategic_resources.txt"));
}
