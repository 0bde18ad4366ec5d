# Outside libraries, all from Debian's packages (setup.sh installs them).

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
# Key derivation for the panel's codes, kept as salted hashes.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
# Digests that know a file again by its bytes (an upgrade's files on a card).
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)

find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
add_library(zint::zint UNKNOWN IMPORTED)
set_target_properties(zint::zint PROPERTIES
  IMPORTED_LOCATION ${ZINT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${ZINT_INCLUDE_DIR})

if(TOVRA_TESTS)
  find_package(GTest REQUIRED)
endif()
# The scanner that reads printed bar codes back, for tests and benchmarks.
if(TOVRA_TESTS OR TOVRA_BENCH)
  pkg_check_modules(ZXING REQUIRED IMPORTED_TARGET zxing)
endif()
if(TOVRA_BENCH)
  find_package(benchmark REQUIRED)
endif()
