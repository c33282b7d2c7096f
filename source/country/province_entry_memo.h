#pragma once
// The answers of whether a country may enter a province held by an owner and
// a controller, kept on this thread while a scope lives. Within the scope no
// relation, owner or controller may change: a unit's path search asks the
// same few questions of thousands of provinces.

#include "persistence/country_tag.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class CCountry;

class CProvinceEntryMemo
{
public:
    struct SQuestion
    {
        const CCountry* m_Country = nullptr;
        std::int32_t m_Owner = 0;
        std::int32_t m_Controller = 0;
        // The rebel marks of owner and controller, and whether the province
        // is land, as bits.
        std::uint32_t m_Marks = 0;

        SQuestion() = default;
        SQuestion(const CCountry& country, const CCountryTag& owner, const CCountryTag& controller, bool land)
            : m_Country(&country), m_Owner(owner.GetIndex()), m_Controller(controller.GetIndex()),
              m_Marks((IsRebel(owner) ? OWNER_REBEL : 0U) | (IsRebel(controller) ? CONTROLLER_REBEL : 0U) |
                      (land ? LAND : 0U))
        {
        }
        bool operator==(const SQuestion&) const = default;

    private:
        static constexpr std::uint32_t OWNER_REBEL = 1;
        static constexpr std::uint32_t CONTROLLER_REBEL = 2;
        static constexpr std::uint32_t LAND = 4;

        static bool IsRebel(const CCountryTag& tag) { return tag.GetLetters() == std::string_view("REB", 3); }
    };

    // True with the answer in answer when the question was remembered.
    bool Find(const SQuestion& question, bool& answer) const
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
    // Remembers while there is room; a full memo answers from what it holds.
    void Remember(const SQuestion& question, bool answer);

    // The memo this thread's entry answers consult; null outside every scope.
    static CProvinceEntryMemo* GetCurrent();

private:
    friend class CProvinceEntryMemoScope;

    static constexpr std::size_t SLOT_COUNT = 64;
    static constexpr std::size_t MOST_REMEMBERED = 48;

    struct SSlot
    {
        SQuestion m_Question{};
        std::uint32_t m_Stamp = 0;
        bool m_Answer = false;
    };

    static std::size_t GetFirstSlot(const SQuestion& question)
    {
        std::uint32_t hash = static_cast<std::uint32_t>(question.m_Owner) * 0x9E3779B1U ^
                             static_cast<std::uint32_t>(question.m_Controller) * 0x85EBCA77U ^ question.m_Marks;
        hash ^= hash >> 15;
        return hash % SLOT_COUNT;
    }
    void Forget();

    SSlot m_Slots[SLOT_COUNT];
    std::uint32_t m_Stamp = 0;
    std::size_t m_Remembered = 0;
};

// Keeps this thread's memo, empty, while it lives; a scope opened inside
// another empties the memo again and closes it only with the outer one.
class CProvinceEntryMemoScope
{
public:
    CProvinceEntryMemoScope();
    ~CProvinceEntryMemoScope();
    CProvinceEntryMemoScope(const CProvinceEntryMemoScope&) = delete;
    CProvinceEntryMemoScope& operator=(const CProvinceEntryMemoScope&) = delete;

private:
    CProvinceEntryMemo* m_Previous;
};
