#include "country/province_entry_memo.h"

#include "persistence/country_tag.h"

namespace
{
thread_local CProvinceEntryMemo t_Memo;
thread_local CProvinceEntryMemo* t_CurrentMemo = nullptr;

constexpr std::uint32_t OWNER_REBEL = 1;
constexpr std::uint32_t CONTROLLER_REBEL = 2;
constexpr std::uint32_t LAND = 4;
} // namespace

CProvinceEntryMemo::SQuestion::SQuestion(const CCountry& country, const CCountryTag& owner,
                                         const CCountryTag& controller, bool land)
    : m_Country(&country), m_Owner(owner.GetIndex()), m_Controller(controller.GetIndex()),
      m_Marks((owner.IsRebel() ? OWNER_REBEL : 0) | (controller.IsRebel() ? CONTROLLER_REBEL : 0) | (land ? LAND : 0))
{
}

std::size_t CProvinceEntryMemo::GetFirstSlot(const SQuestion& question)
{
    std::uint32_t hash = static_cast<std::uint32_t>(question.m_Owner) * 0x9E3779B1U ^
                         static_cast<std::uint32_t>(question.m_Controller) * 0x85EBCA77U ^ question.m_Marks;
    hash ^= hash >> 15;
    return hash % SLOT_COUNT;
}

bool CProvinceEntryMemo::Find(const SQuestion& question, bool& answer) const
{
    for (std::size_t index = GetFirstSlot(question);; index = (index + 1) % SLOT_COUNT)
    {
        const SSlot& slot = m_Slots[index];
        if (slot.m_Stamp != m_Stamp)
            return false;
        if (slot.m_Question == question)
        {
            answer = slot.m_Answer;
            return true;
        }
    }
}

void CProvinceEntryMemo::Remember(const SQuestion& question, bool answer)
{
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
