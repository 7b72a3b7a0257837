# Compiler and linker settings that every target shares.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror)
# Designated initialisers may leave members at their defaults.
add_compile_options(-Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 raises these inside correct uses of std::string, std::optional and std::variant.
    add_compile_options(-Wno-restrict -Wno-dangling-pointer -Wno-maybe-uninitialized)
endif()
# The same seed and input give the same game on every machine.
add_compile_options(-ffp-contract=off)

set(TIMBERYARD_SANITIZERS "" CACHE STRING "Comma-separated sanitizers to build with")
if(TIMBERYARD_SANITIZERS)
    add_compile_options(-fsanitize=${TIMBERYARD_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TIMBERYARD_SANITIZERS})
endif()

# A build made for development and never shipped, such as the sanitizer builds: it reports what the shipped game keeps
# quiet, a lookup of a table key that is missing among them.
option(TIMBERYARD_DEVELOPMENT_BUILD "Build for development, not for shipping" OFF)
if(TIMBERYARD_DEVELOPMENT_BUILD)
    add_compile_definitions(TIMBERYARD_DEVELOPMENT_BUILD)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Paths are hashed relative to the checkout, so that all checkouts and worktrees share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fpch-preprocess)
    endif()
endif()
