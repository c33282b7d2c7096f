/*
 * Keeps the yes-or-no answers to path questions so that an equal question can be looked up. A
 * CAreaPathMemoScope makes its own memo the thread's current one while it lives and then restores
 * the previous one, so scopes nest and must end in reverse order.
 */
#include "country/area_path_memo.h"

#include <functional>

namespace
{
thread_local CAreaPathMemo* g_CurrentMemo = nullptr;

std::size_t Mix(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
} // namespace

std::size_t CAreaPathMemo::SQuestionHash::operator()(const SQuestion& question) const
{
    std::size_t seed = std::hash<const void*>()(question.m_Country);
    seed = Mix(seed, std::hash<const void*>()(question.m_Start));
    seed = Mix(seed, std::hash<const void*>()(question.m_Goal));
    return Mix(seed, question.m_Safe ? 1U : 0U);
}

std::optional<bool> CAreaPathMemo::Find(const SQuestion& question) const
{
    const auto found = m_Answers.find(question);
    if (found == m_Answers.end())
        return std::nullopt;
    return found->second;
}

void CAreaPathMemo::Remember(const SQuestion& question, bool found)
{
    // A question that already has an answer keeps the first one.
    m_Answers.emplace(question, found);
}

CAreaPathMemo* CAreaPathMemo::GetCurrent()
{
    return g_CurrentMemo;
}

CAreaPathMemoScope::CAreaPathMemoScope() : m_Previous(g_CurrentMemo)
{
    g_CurrentMemo = &m_Memo;
}

CAreaPathMemoScope::~CAreaPathMemoScope()
{
    g_CurrentMemo = m_Previous;
}
