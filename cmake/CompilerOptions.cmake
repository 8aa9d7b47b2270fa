# Flags every target of the project gets through the interface target orbilux_options.
#
# The model's results are defined to the last bit: doubles are stored, long double (x87
# extended on x86-64) is used for intermediates, and nothing may fuse a multiply with an
# add or reorder floating-point operations. Hence no fast-math and no FP contraction.
add_library(orbilux_options INTERFACE)
target_compile_options(orbilux_options INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off
  -fno-fast-math
  $<$<BOOL:${ORBILUX_WERROR}>:-Werror>)
