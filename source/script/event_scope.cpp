// The context of script conditions.

#include "script/event_scope.h"

CEventScope::CEventScope(std::uint32_t seed, void* context) : m_Seed(seed), m_Context(context)
{
}

CEventScope::CEventScope(const CEventScope& other) = default;

CEventScope& CEventScope::operator=(const CEventScope& other) = default;
