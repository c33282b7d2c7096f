#pragma once
// The answers of CCountry::HasAreaPath kept while the state stands still:
// one country's computer hour reads the map and posts its orders for later,
// so an area search it repeats gives what it gave the first time. A search
// reads only the two areas, the way between them and the searching country's
// access, which is why the answer is filed under those. The memo is that of
// the thread that opened the scope; a worker the hour hands a task to keeps
// none of its own and searches every time.

#include <cstddef>
#include <optional>
#include <unordered_map>

class CCountry;
class COwnerArea;

class CAreaPathMemo
{
public:
    struct SQuestion
    {
        const CCountry* m_Country = nullptr;
        const COwnerArea* m_Start = nullptr;
        const COwnerArea* m_Goal = nullptr;
        bool m_Safe = false;
        bool operator==(const SQuestion&) const = default;
    };

    std::optional<bool> Find(const SQuestion& question) const;
    void Remember(const SQuestion& question, bool found);

    // The memo this thread's searches consult; null outside every scope.
    static CAreaPathMemo* GetCurrent();

private:
    struct SQuestionHash
    {
        std::size_t operator()(const SQuestion& question) const;
    };
    std::unordered_map<SQuestion, bool, SQuestionHash> m_Answers;
};

// Keeps a memo for this thread while it lives; the one before comes back
// when it ends.
class CAreaPathMemoScope
{
public:
    CAreaPathMemoScope();
    ~CAreaPathMemoScope();
    CAreaPathMemoScope(const CAreaPathMemoScope&) = delete;
    CAreaPathMemoScope& operator=(const CAreaPathMemoScope&) = delete;

private:
    CAreaPathMemo m_Memo;
    CAreaPathMemo* m_Previous;
};
