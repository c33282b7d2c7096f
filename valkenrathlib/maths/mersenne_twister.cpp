// Random numbers: the twister on signed words and the global generator.
#include "maths/mersenne_twister.h"

#include "maths/fixed_point.h"

namespace
{

// The words are signed and every right shift sign-fills, which C++20 defines
// for >> on negative values. Products and sums wrap, so they are formed on
// unsigned words and converted back (modular since C++20).
constexpr std::int32_t Wrap(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

constexpr std::uint32_t Bits(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

constexpr int SHIFT = 397;
constexpr std::uint32_t MATRIX = 0x9908B0DFu;
constexpr std::uint32_t SEED_MULTIPLIER = 1812433253u;

void FillFromSeed(std::array<std::int32_t, CMersenneTwister::STATE_SIZE>& words, std::int32_t seed)
{
    words[0] = seed;
    for (std::uint32_t i = 1; i < CMersenneTwister::STATE_SIZE; ++i)
    {
        const std::int32_t previous = words[i - 1];
        words[i] = Wrap(SEED_MULTIPLIER * Bits(previous ^ (previous >> 30)) + i);
    }
}

// Seed 0 is asked for often enough to keep its words; the table is built the
// first time it is needed.
const std::array<std::int32_t, CMersenneTwister::STATE_SIZE>& SeedZeroWords()
{
    static const std::array<std::int32_t, CMersenneTwister::STATE_SIZE> words = [] {
        std::array<std::int32_t, CMersenneTwister::STATE_SIZE> table{};
        FillFromSeed(table, 0);
        return table;
    }();
    return words;
}

struct SGlobalRandom
{
    CMersenneTwister m_Generator;
    std::int32_t m_Seed = 0;
    std::int32_t m_Count = 0;
};

// Static storage: all words zero until the first RestoreRandom. No lock guards
// it; the simulation draws from one thread.
SGlobalRandom g_Random;

void CountDraw()
{
    // The count wraps like the 32-bit word it is saved as.
    g_Random.m_Count = Wrap(Bits(g_Random.m_Count) + 1u);
}

} // namespace

void CMersenneTwister::Seed(std::int32_t seed)
{
    m_PendingSeed = seed;
    m_SeedPending = true;
    m_Index = 0;
    m_Generations = 0;
}

std::int64_t CMersenneTwister::GetDrawsSinceSeed() const
{
    if (m_Generations == 0)
        return 0;
    return (m_Generations - 1) * STATE_SIZE + (m_Index == 0 ? STATE_SIZE : m_Index);
}

void CMersenneTwister::TakePendingSeed() const
{
    if (!m_SeedPending)
        return;
    if (m_PendingSeed == 0)
        m_State = SeedZeroWords();
    else
        FillFromSeed(m_State, m_PendingSeed);
    m_SeedPending = false;
}

const std::array<std::int32_t, CMersenneTwister::STATE_SIZE>& CMersenneTwister::GetState() const
{
    TakePendingSeed();
    return m_State;
}

void CMersenneTwister::Generate()
{
    // In place and in order: a word below k is already the new one when a
    // later k reads it through the offset.
    for (int k = 0; k < STATE_SIZE; ++k)
    {
        const std::int32_t y = Wrap((Bits(m_State[k]) & 0x80000000u) |
                                    (Bits(m_State[(k + 1) % STATE_SIZE]) & 0x7FFFFFFFu));
        std::int32_t word = m_State[(k + SHIFT) % STATE_SIZE] ^ (y >> 1);
        // A signed remainder: an odd y with its sign bit set gives -1 and
        // takes no matrix term.
        if (y % 2 == 1)
            word = Wrap(Bits(word) ^ MATRIX);
        m_State[k] = word;
    }
}

bool CMersenneTwister::SetState(const std::array<std::int32_t, STATE_SIZE>& words, std::int32_t index)
{
    if (index < 0 || index >= STATE_SIZE)
        return false;
    m_State = words;
    m_Index = index;
    m_SeedPending = false;
    m_Generations = index > 0 ? 1 : 0;
    return true;
}

std::int32_t CMersenneTwister::Next()
{
    if (m_Index == 0)
    {
        TakePendingSeed();
        Generate();
        ++m_Generations;
    }
    std::int32_t y = m_State[m_Index];
    m_Index = (m_Index + 1) % STATE_SIZE;

    y = y ^ (y >> 11);
    y = Wrap(Bits(y) ^ ((Bits(y) << 7) & 0x9D2C5680u));
    y = Wrap(Bits(y) ^ ((Bits(y) << 15) & 0xEFC60000u));
    y = y ^ (y >> 18);
    return y;
}

void CMersenneTwister::Advance(std::int32_t count)
{
    // Equivalent to count single steps, each regenerating when the index is
    // 0, but without walking the index one word at a time.
    while (count > 0)
    {
        if (m_Index == 0)
        {
            TakePendingSeed();
            Generate();
            ++m_Generations;
        }
        const std::int32_t step = count < STATE_SIZE - m_Index ? count : STATE_SIZE - m_Index;
        m_Index = (m_Index + step) % STATE_SIZE;
        count -= step;
    }
}

std::int32_t GetRandom()
{
    CountDraw();
    return g_Random.m_Generator.Next();
}

CFixedPoint GetRandomFraction()
{
    CountDraw();
    return CFixedPoint::FromRaw(g_Random.m_Generator.Next() % 1000);
}

void RestoreRandom()
{
    g_Random.m_Generator.Seed(g_Random.m_Seed);
    g_Random.m_Generator.Advance(g_Random.m_Count);
}

std::int32_t GetRandomSeed()
{
    return g_Random.m_Seed;
}

void SetRandomSeed(std::int32_t seed)
{
    g_Random.m_Seed = seed;
}

std::int32_t GetRandomCount()
{
    return g_Random.m_Count;
}

void SetRandomCount(std::int32_t count)
{
    g_Random.m_Count = count;
}

CMersenneTwister& GetGlobalRandomGenerator()
{
    return g_Random.m_Generator;
}

std::int32_t GetScopeRandom(std::uint32_t* state)
{
    if (state == nullptr)
        return 0;
    const std::uint32_t first = *state * 214013u + 2531011u;
    const std::uint32_t second = first * 214013u + 2531011u;
    *state = second;
    return static_cast<std::int32_t>(((first >> 16) & 0x7FFFu) * ((second >> 16) & 0x7FFFu));
}
