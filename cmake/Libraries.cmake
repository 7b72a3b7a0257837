# The third-party libraries, each as a target lib::<name>. scripts/packages.txt lists their Debian packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED CONFIG)

# Only include paths and libraries are taken: other flags would clash with the precompiled header.
function(import_library name)
    pkg_check_modules(${name} REQUIRED QUIET ${ARGN})
    add_library(lib::${name} INTERFACE IMPORTED)
    target_include_directories(lib::${name} INTERFACE ${${name}_INCLUDE_DIRS})
    target_link_libraries(lib::${name} INTERFACE ${${name}_LINK_LIBRARIES})
endfunction()

import_library(benchmark benchmark)
import_library(bullet bullet)
import_library(curl libcurl)
import_library(freetype freetype2)
import_library(gles glesv2)
import_library(json nlohmann_json)
import_library(openal openal)
import_library(openssl openssl)
import_library(pugixml pugixml)
import_library(sdl sdl2 SDL2_image)
import_library(yaml yaml-cpp)
import_library(zip libzip)

# Left-handed, y up, +z forward; vectors start at zero.
add_compile_definitions(GLM_FORCE_LEFT_HANDED GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
