// Ministers and the null minister.

#include "institutions/minister.h"

#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister_type.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/localised_text.h"

#include <atomic>

namespace
{
// A minister is filled key by key: fixed keys set its own data, and any other key is taken as a
// government position whose value names the minister's type in it. The resulting pairs answer
// which positions the minister can take and with which personality. Bad names are logged and
// reading continues. Apart from the ministers, a shared counter keeps the highest id noted.
std::atomic<std::uint32_t> s_HighestId{0};
} // namespace

// The ideology starts at the null ideology because GetIdeology dereferences the pointer without a
// check.
CMinister::CMinister()
    : m_StartDate(DEFAULT_DATE), m_DeathDate(FAR_FUTURE_DATE), m_Ideology(&CNullIdeology::GetInstance())
{
}

CMinister::~CMinister() = default;

void CMinister::WriteMembers(CWriter&) const
{
}

bool CMinister::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name:
        m_Name.assign(reader.GetValueText());
        return true;
    case TOKEN_type:
        reader.SkipValue();
        return true;
    case TOKEN_start_date:
        m_StartDate.FromString(reader.GetValueText());
        return true;
    case TOKEN_death_date:
        m_DeathDate.FromString(reader.GetValueText());
        return true;
    case TOKEN_loyalty:
        reader.ReadFixedPoint(m_Loyalty);
        return true;
    case TOKEN_picture:
        reader.ReadString(m_Picture);
        return true;
    case TOKEN_ideology:
        // An unknown name leaves the ideology as it was.
        if (CIdeology* ideology = CIdeologyDataBase::GetInstance().FindByName(reader.GetValueText()))
            m_Ideology = ideology;
        else
            LOG(LOG_CATEGORY_ERROR) << "unknown Ideology '" << reader.GetValueText() << "' in file "
                                    << reader.GetPath() << std::endl;
        return true;
    default:
        break;
    }
    CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance().FindByName(reader.GetKeyText());
    if (position == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "unknown government position '" << reader.GetKeyText() << "' in file "
                                << reader.GetPath() << std::endl;
        reader.SkipValue();
        return true;
    }
    CMinisterType* type = CMinisterTypeDataBase::GetInstance().FindByName(reader.GetValueText());
    // A block cannot name a type, so it is refused like an unknown name. The value is skipped in
    // either case so that reading resumes at the next key.
    if (type == nullptr || reader.IsValueBlock())
    {
        LOG(LOG_CATEGORY_ERROR) << "unknown Ministertype '" << reader.GetValueText() << "' in file "
                                << reader.GetPath() << std::endl;
        reader.SkipValue();
        return true;
    }
    // Pairs are added without looking for an earlier one of the same position; GetPersonality then
    // returns the first.
    m_Positions.AddTail(SPosition{position, type});
    return true;
}

CMinisterType& CMinister::GetPersonality(const CGovernmentPosition& position) const
{
    for (const SPosition& pair : m_Positions)
        if (pair.m_Position == &position)
            return *pair.m_Type;
    return CNullMinisterType::GetInstance();
}

bool CMinister::CanTakePosition(const CGovernmentPosition& position) const
{
    for (const SPosition& pair : m_Positions)
        if (pair.m_Position == &position)
            return true;
    return false;
}

std::uint32_t CMinister::GetHighestId()
{
    return s_HighestId.load(std::memory_order_relaxed);
}

void CMinister::NoteId(std::uint32_t id)
{
    std::uint32_t highest = s_HighestId.load(std::memory_order_relaxed);
    // A failed exchange puts the current value into highest, so the test is repeated against what
    // another thread stored. With 40 stored, 35 changes nothing and 52 replaces it. Relaxed order
    // is enough because no other data depends on the number.
    while (id > highest && !s_HighestId.compare_exchange_weak(highest, id, std::memory_order_relaxed))
    {
    }
}

CNullMinister::CNullMinister()
{
    SetName(GetLocalisedText("NO_Minister"));
}

CNullMinister& CNullMinister::GetInstance()
{
    // Never deleted, so references to the empty seat outlive every user.
    static CNullMinister* const instance = new CNullMinister();
    return *instance;
}
