#pragma once
// Lua for the tests of a state whose memory is full: fill() takes strings,
// halving their size as the state's cap refuses them, until not even a small
// one fits, and keeps them in the global table hold (made beforehand, so that
// keeping them needs no more room).

#include <cstddef>

namespace script_test
{
// The memory limit of the states these tests fill: small, so that filling
// one takes a moment even under the sanitizers.
inline constexpr std::size_t FILLED_STATE_LIMIT = std::size_t{16} << 20;

inline constexpr const char* FILL_MEMORY_LUA = "hold = {}\n"
                                               "for i = 1, 100000 do hold[i] = false end\n"
                                               "function fill()\n"
                                               "  local size, n = 64 * 1024 * 1024, 0\n"
                                               "  while size > 40 do\n"
                                               "    local ok, piece = pcall(string.rep, 'y', size)\n"
                                               "    if ok then n = n + 1; hold[n] = piece else size = math.floor(size / 2) end\n"
                                               "  end\n"
                                               "end\n";
} // namespace script_test
