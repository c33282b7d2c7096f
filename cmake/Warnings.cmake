# Flags every target of the project is built with.
# Floating point stays reproducible across machines: no contraction into
# fused multiply-adds, no fast-math, no tuning for the build machine.
add_library(korvane_options INTERFACE)
target_compile_options(korvane_options INTERFACE
  -Wall -Wextra
  -ffp-contract=off
)
# GCC 12 reports -Wrestrict and -Wstringop-overflow inside libstdc++'s string and
# vector code at -O2 for plain concatenations and inserts (its known false
# positives); the sanitizer build checks these accesses for real.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(korvane_options INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()
