/*
 * Keeps one memo per thread and a pointer to it that is set while a scope lives; opening a scope
 * drops old answers by advancing the stamp.
 */
#include "country/province_entry_memo.h"

namespace
{
thread_local CProvinceEntryMemo t_Memo;
thread_local CProvinceEntryMemo* t_CurrentMemo = nullptr;
} // namespace

void CProvinceEntryMemo::Remember(const SQuestion& question, bool answer)
{
    // Stopping at 48 of 64 slots leaves free ones, without which the probing here and in Find
    // might not end.
    if (m_Remembered >= MOST_REMEMBERED)
        return;
    std::size_t index = GetFirstSlot(question);
    while (m_Slots[index].m_Stamp == m_Stamp)
    {
        if (m_Slots[index].m_Question == question)
            return;
        index = (index + 1) % SLOT_COUNT;
    }
    m_Slots[index] = {question, m_Stamp, answer};
    ++m_Remembered;
}

void CProvinceEntryMemo::Forget()
{
    m_Remembered = 0;
    if (++m_Stamp != 0)
        return;
    // Once the stamp wraps to 0, old slots could match again, so all are cleared and counting
    // restarts at 1.
    for (SSlot& slot : m_Slots)
        slot.m_Stamp = 0;
    m_Stamp = 1;
}

CProvinceEntryMemo* CProvinceEntryMemo::GetCurrent()
{
    return t_CurrentMemo;
}

CProvinceEntryMemoScope::CProvinceEntryMemoScope() : m_Previous(t_CurrentMemo)
{
    t_Memo.Forget();
    t_CurrentMemo = &t_Memo;
}

CProvinceEntryMemoScope::~CProvinceEntryMemoScope()
{
    t_CurrentMemo = m_Previous;
}
