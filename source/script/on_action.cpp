// On-actions: the lists of "on_actions.txt" and their firing.

#include "script/on_action.h"

#include "persistence/reader.h"
#include "persistence/ref.h"
#include "platform/log.h"
#include "script/event.h"
#include "script/event_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace
{
// Owns the one database. It stays null until the first GetInstance call or a SetInstance with a
// database, and SetInstance(nullptr) brings it back to that state.
std::unique_ptr<COnActionDataBase> s_OnActionDataBase;

// The whole text is one decimal integer.
bool ParseWholeNumber(std::string_view text, int& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so the error code alone is not
    // enough: "12a" yields 12 without an error, but ptr stops at the 'a' and the text is refused.
    // A leading minus is read, a leading plus or a space is not, and a number beyond int fails
    // through ec.
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace

bool CActionList::ReadMember(CReader& reader, int)
{
    SActionEntry entry;
    if (reader.IsValueBlock() || !ParseWholeNumber(reader.GetKeyText(), entry.m_Number) ||
        !ParseWholeNumber(reader.GetValueText(), entry.m_EventId))
    {
        LOG(LOG_CATEGORY_ERROR) << "On-action " << m_Name << ": the entry '" << reader.GetKeyText()
                                << "' is no number = event id in " << reader.GetPath() << " - line "
                                << reader.GetLine() << std::endl;
        reader.SkipValue();
        return true;
    }
    reader.SkipValue();
    // Entries and total change together and only once both numbers have parsed, so m_Total stays
    // the sum of exactly the stored entries.
    m_Entries.push_back(entry);
    m_Total += entry.m_Number;
    return true;
}

std::int32_t CActionList::GetTotal() const
{
    // The sum is kept in 64 bits and narrowed only here: two entries of 2000000000 add up to
    // 4000000000 and are returned as 2147483647 instead of wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(m_Total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Walks the entries in the order they were read; m_Number has no part in the choice. With "1 = 5"
// before "100 = 7", event 5 is tried first, and 7 gets its turn only if 5 does not resolve or its
// trigger is false.
const CEvent* CActionList::GetFirstValidEvent(const CEventScope& scope) const
{
    for (const SActionEntry& entry : m_Entries)
    {
        // Ids of 0 and below are passed over before the cast, which would turn -1 into 4294967295
        // and look up that id.
        if (entry.m_EventId <= 0)
            continue;
        const CEvent* event = CRef<CEvent>::Resolve(CID(CEvent::ID_TYPE, static_cast<std::uint32_t>(entry.m_EventId)));
        if (event != nullptr && event->GetTrigger().IsTrue(scope))
            return event;
    }
    return nullptr;
}

COnActionDataBase& COnActionDataBase::GetInstance()
{
    if (!s_OnActionDataBase)
        s_OnActionDataBase = std::make_unique<COnActionDataBase>();
    return *s_OnActionDataBase;
}

void COnActionDataBase::SetInstance(COnActionDataBase* database)
{
    // Takes ownership, so the pointer must come from new and must not be the one already held.
    // References handed out by GetInstance before this call dangle after it.
    s_OnActionDataBase.reset(database);
}

void COnActionDataBase::Load(std::unique_ptr<CReader> reader)
{
    Clear();
    while (reader->NextMember())
    {
        const std::string name(reader->GetKeyText());
        if (!reader->IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "On-action " << name << " is no list in " << reader->GetPath() << " - line "
                                    << reader->GetLine() << std::endl;
            reader->SkipValue();
            continue;
        }
        if (FindByName(name) != nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "On-action " << name << " is listed again in " << reader->GetPath()
                                    << " - line " << reader->GetLine() << "; the first list counts" << std::endl;
            reader->SkipValue();
            continue;
        }
        auto list = std::make_unique<CActionList>(name);
        reader->ReadBlock(*list);
        // The list is added only after its block has been read; until then the unique_ptr frees it
        // if reading throws.
        Add(list.release());
    }
    for (int index = 0; index < GetCount(); ++index)
        LOG(LOG_CATEGORY_SETUP) << "ActionList #" << index << " tag = " << GetAt(index)->GetName()
                                << " entries = " << GetAt(index)->GetEntries().size() << std::endl;
}

void COnActionDataBase::Fire(std::string_view name, const CEventScope& scope) const
{
    const CActionList* list = Find(name);
    if (list == nullptr)
        return;
    if (const CEvent* event = list->GetFirstValidEvent(scope))
        CEventManager::GetInstance().FireEvent(*event, scope);
}
