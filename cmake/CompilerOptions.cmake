# SPDX-License-Identifier: MIT
# Flags every target of the project gets through the interface target orbilux_options, and
# the stricter warnings of the product code through orbilux_product_warnings.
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
# GCC 12 warns of overlapping copies inside std::string's own code at -O3 where there are
# none (its bug 105329; seen in the arm64 cross build), so that warning waits for GCC 13. Not
# in the debug builds, whose compile commands clang-tidy reads and whose clang knows no such flag.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orbilux_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
# WebAssembly (emscripten): the core throws and the page's bindings catch, which wasm code
# does only when the whole build is told so; and with ORBILUX_WEB_SIMD the vector
# instructions, for every target alike, since the tick is inline in the core's headers.
if(EMSCRIPTEN)
  target_compile_options(orbilux_options INTERFACE -fexceptions
                         $<$<BOOL:${ORBILUX_WEB_SIMD}>:-msimd128>)
  target_link_options(orbilux_options INTERFACE -fexceptions -sDISABLE_EXCEPTION_CATCHING=0)
endif()
# Every source names its includes from the project's root: "core/Simulation.h".
target_include_directories(orbilux_options INTERFACE ${PROJECT_SOURCE_DIR})

# The program's own code also owes every narrowing, sign change, shadowed name and cast
# an explicit word; tests, benches and fuzzers (linked PRIVATE, so not inherited) need not.
add_library(orbilux_product_warnings INTERFACE)
target_compile_options(orbilux_product_warnings INTERFACE
  -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast)

# Sanitizers, for every target of the build: ORBILUX_SANITIZERS=address,undefined. An
# undefined behaviour is an error, never a warning to scroll past.
set(ORBILUX_SANITIZERS "" CACHE STRING "Sanitizers for every target, as for -fsanitize=")
if(ORBILUX_SANITIZERS)
  add_compile_options(-fsanitize=${ORBILUX_SANITIZERS} -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ORBILUX_SANITIZERS})
endif()
# The fuzz build instruments the product's libraries too, so that coverage guides the
# fuzzing inside them and not only in the harnesses.
if(ORBILUX_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The optimised build for Linux is hardened as Debian builds its packages: checked string and
# memory functions, and every symbol bound at load time with a read-only relocation table.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_compile_definitions(orbilux_options INTERFACE
    $<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
  target_link_options(orbilux_options INTERFACE
    $<$<CONFIG:Release>:LINKER:-z,relro,-z,now>)
endif()
