// The computer opponent of one country.

#include "ai/orv_ai.h"

COrvAI::COrvAI(const CCountryTag& tag, int index)
    : m_Tag(tag), m_Index(index), m_Country(CCountryTag::GetCountryLookup() != nullptr
                                                ? CCountryTag::GetCountryLookup()->GetCountryByIndex(index)
                                                : nullptr)
{
}

void COrvAI::TickCountryAI(CPassOutbox&, unsigned)
{
}
