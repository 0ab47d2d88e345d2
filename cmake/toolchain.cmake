set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# The three warnings left out fire inside GCC 12's own standard library when it is optimised.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off
                    -Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overread)
add_link_options(-fuse-ld=mold LINKER:--as-needed)

set(KELVANE_SANITIZERS "" CACHE STRING "Value for -fsanitize=, or empty")
if(KELVANE_SANITIZERS)
    add_compile_options(-fsanitize=${KELVANE_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${KELVANE_SANITIZERS})
endif()

# Paths are hashed relative to the checkout, so that several checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# Every .cpp file below the folders given, so that adding a file needs no edit here.
function(kelvane_sources result)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Gives a target the headers that the engine precompiles.
function(kelvane_precompiled target)
    target_precompile_headers(${target} REUSE_FROM precompiled)
endfunction()
