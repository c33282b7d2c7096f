#pragma once
// How many processors this process may run on: those of its affinity mask
// (set by taskset, a cpuset or the parent), not every processor of the
// machine, so that a pinned process starts no more workers than it can run.

// At least 1; the machine's count when the mask cannot be read.
int GetUsableCpuCount();
