// Weighted random choice.

#include "maths/weighted_choice.h"

#include <climits>

std::int32_t PickWeightedIndex(const std::int32_t* weights, std::int32_t count, std::int32_t random)
{
    if (count <= 0 || weights == nullptr)
        return -1;
    // 64 bits: the positive weights of a large table may sum past INT32_MAX.
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < count; ++i)
        if (weights[i] > 0)
            sum += weights[i];
    if (sum == 0)
        return -1;
    // The remainder keeps the sign of random: with weights {2, 0, 3} the sum is 5, and a random of
    // -1 gives r = -1, then 4, which picks index 2.
    std::int64_t r = random % sum;
    if (r < 0)
        r += sum;
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (weights[i] <= 0)
            continue;
        total += weights[i];
        if (total > r)
            return i;
    }
    // Not reached: total ends equal to sum, and r is at most sum - 1.
    return -1;
}

std::int32_t PickWeightedIndex(const std::vector<std::int32_t>& weights, std::int32_t random)
{
    // Entries past INT32_MAX take no part in the draw; an empty vector gives count 0 and so -1.
    const std::int32_t count = weights.size() > static_cast<std::size_t>(INT32_MAX)
                                   ? INT32_MAX
                                   : static_cast<std::int32_t>(weights.size());
    return PickWeightedIndex(weights.data(), count, random);
}
