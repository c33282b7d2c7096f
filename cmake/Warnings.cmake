# Flags every target of the project is built with.
# Floating point stays reproducible across machines: no contraction into
# fused multiply-adds, no fast-math, no tuning for the build machine.
add_library(korvane_options INTERFACE)
target_compile_options(korvane_options INTERFACE
  -Wall -Wextra
  -ffp-contract=off
)
