#pragma once
// A sub-unit is ready (rebel units ready, deployment ready, the ready count
// of a unit's figures) once its strength and organisation reach these, in
// thousandths.

#include <cstdint>

inline constexpr std::int64_t READY_STRENGTH_RAW = 100;
inline constexpr std::int64_t READY_ORGANISATION_RAW = 1000;
