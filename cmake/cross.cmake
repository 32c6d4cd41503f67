# Cross-compiles with one of Debian's cross toolchains (g++-TRIPLET, the target's libraries under
# /usr/TRIPLET) and runs what it builds under qemu's user-mode emulation, so that CTest and test
# discovery run the target's test executables:
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/cross.cmake -DTARVELLE_CROSS_TRIPLET=aarch64-linux-gnu ...
#
# The configure checks' own projects read this file again and need the triplet too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVELLE_CROSS_TRIPLET)
if(NOT TARVELLE_CROSS_TRIPLET)
  message(FATAL_ERROR "cross.cmake needs -DTARVELLE_CROSS_TRIPLET=TRIPLET, such as aarch64-linux-gnu")
endif()

string(REGEX MATCH "^[^-]+" processor "${TARVELLE_CROSS_TRIPLET}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${TARVELLE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TARVELLE_CROSS_TRIPLET}-g++)

# Libraries and headers from the target's root only; programs, such as groff, from the host.
set(target_root /usr/${TARVELLE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu names its emulators by architecture, not by the triplet's first word: one for every
# 32-bit x86 and one for every 32-bit ARM, whatever the processor level or float ABI, and IBM's
# short name for 64-bit little-endian POWER. MIPS and RISC-V emulators (mipsel, mips64el,
# riscv64) take the triplet's word as it is.
if(processor MATCHES "^i[3-6]86$")
  set(qemu_architecture i386)
elseif(processor MATCHES "^arm")
  set(qemu_architecture arm)
elseif(processor STREQUAL "powerpc64le")
  set(qemu_architecture ppc64le)
else()
  set(qemu_architecture ${processor})
endif()
# A full path: the tests also start the program through it with execv.
find_program(TARVELLE_QEMU qemu-${qemu_architecture} REQUIRED)
# -L: the target's dynamic loader and shared libraries are found under its root, not the host's.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVELLE_QEMU} -L ${target_root})
