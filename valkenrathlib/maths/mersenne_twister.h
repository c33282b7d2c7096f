// Random numbers: the 624-word twister on signed words, the global generator
// whose seed and draw count keep every peer and every reloaded game in step,
// and the small generator that event scopes carry.
#pragma once

#include <array>
#include <cstdint>

class CFixedPoint;

// The MT19937 recurrence with every word a signed 32-bit integer and every
// right shift arithmetic, so its outputs differ from the published generator
// for the same seed and are always 0 to 2,147,483,647. A value-initialised
// instance has all words zero and draws 0 forever until it is seeded. The
// words of a seed are filled in at the first draw or the first look at
// them: a generator seeded every hour and rarely drawn from costs little.
class CMersenneTwister
{
public:
    static constexpr int STATE_SIZE = 624;

    void Seed(std::int32_t seed);
    std::int32_t Next();
    // Moves on by count draws without tempering them; nothing for count <= 0.
    void Advance(std::int32_t count);

    std::int32_t GetIndex() const { return m_Index; }
    // The draws (and steps of Advance) since the last Seed; after SetState,
    // counted from its index.
    std::int64_t GetDrawsSinceSeed() const;
    // The words and the index as they stand, so that the generator can be
    // saved and set again without replaying its draws.
    const std::array<std::int32_t, STATE_SIZE>& GetState() const;
    // False, and nothing changed, for an index outside 0 to STATE_SIZE - 1.
    bool SetState(const std::array<std::int32_t, STATE_SIZE>& words, std::int32_t index);

private:
    void Generate();
    // Fills in the words of a seed not filled in yet.
    void TakePendingSeed() const;

    mutable std::array<std::int32_t, STATE_SIZE> m_State{};
    std::int32_t m_Index = 0;
    // A seed waits only at index 0, where the next draw regenerates anyway.
    std::int32_t m_PendingSeed = 0;
    mutable bool m_SeedPending = false;
    // The words generated since the seed: each generation begins 624 draws.
    std::int64_t m_Generations = 0;
};

// The global generator, drawn by the simulation. Every GetRandom and
// GetRandomFraction adds one to the draw count.
std::int32_t GetRandom();
// The next value mod 1000 as thousandths: 0.000 to 0.999.
CFixedPoint GetRandomFraction();
// Seeds the global generator with the stored seed and replays as many draws
// as the draw count says; the count itself is left as it is.
void RestoreRandom();

// The stored seed and the draw count are saved with the game, carried by the
// set-seed command and compared between peers; their users set them before
// calling RestoreRandom.
std::int32_t GetRandomSeed();
void SetRandomSeed(std::int32_t seed);
std::int32_t GetRandomCount();
void SetRandomCount(std::int32_t count);

// The global generator itself, for tests and tools that need to inspect or
// replace its state.
CMersenneTwister& GetGlobalRandomGenerator();

// Advances the caller's state by two linear congruential steps and returns the
// product of their high 15-bit halves: 0 to 1,073,676,289. Returns 0 and
// changes nothing for a null state.
std::int32_t GetScopeRandom(std::uint32_t* state);
