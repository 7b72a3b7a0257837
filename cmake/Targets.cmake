# How folders become targets. A folder's sources are all the .cpp files below it.

set(COMMON_HEADERS
    <algorithm> <array> <chrono> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map> <memory>
    <mutex> <optional> <ranges> <set> <span> <string> <string_view> <unordered_map> <unordered_set> <variant>
    <vector> <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# A target that exists only to own one precompiled header, which the others reuse.
function(add_precompiled_header name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE fmt::fmt glm::glm)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

add_precompiled_header(common_pch ${COMMON_HEADERS})
add_precompiled_header(testing_pch ${COMMON_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
target_link_libraries(testing_pch PRIVATE GTest::gmock)

# The sources below a folder, without its main.cpp.
function(folder_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# add_folder_library(<name> <folder> [PCH <target>] [PUBLIC <library>...] [PRIVATE <library>...])
function(add_folder_library name folder)
    cmake_parse_arguments(arg "" "PCH" "PUBLIC;PRIVATE" ${ARGN})
    folder_sources(sources ${folder})
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${arg_PUBLIC})
        return()
    endif()
    if(NOT arg_PCH)
        set(arg_PCH common_pch)
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    target_precompile_headers(${name} REUSE_FROM ${arg_PCH})
endfunction()

# add_program(<name> <main file> <library>...)
function(add_program name main)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} REUSE_FROM common_pch)
endfunction()
