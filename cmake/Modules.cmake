# Turns folders into libraries, programs and test programs. Sources are found, never listed.

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

add_custom_target(all_tests)

# The sources under a folder, without its tests and its programs.
function(atrium_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "(^|/)(tests|programs)/")
    list(TRANSFORM sources PREPEND ${folder}/)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Links a target to libraries by their pkg-config names.
function(atrium_uses target)
    foreach(package ${ARGN})
        pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
        target_link_libraries(${target} PRIVATE PkgConfig::${package})
    endforeach()
endfunction()

# The library atrium_<name> from a folder, and a program from each file in its programs/.
function(atrium_library name folder kind)
    atrium_sources(sources ${folder})
    if(NOT sources)
        add_library(atrium_${name} INTERFACE)
        target_link_libraries(atrium_${name} INTERFACE ${ARGN})
        return()
    endif()
    add_library(atrium_${name} STATIC ${sources})
    atrium_compile_as(atrium_${name} ${kind})
    target_link_libraries(atrium_${name} PUBLIC ${ARGN})

    file(GLOB programs CONFIGURE_DEPENDS ${folder}/programs/*.cpp)
    foreach(source ${programs})
        get_filename_component(program ${source} NAME_WE)
        add_executable(${program} ${source})
        atrium_compile_as(${program} PLAIN)
        target_link_libraries(${program} PRIVATE atrium_${name})
    endforeach()
endfunction()

# The program <name>_tests from the files that match a pattern; CTest labels its cases with the name, and stops each
# after 15 minutes. Options pick cases by a gtest filter: those after FIRST start before the others, as they take
# minutes; those after LONG (real processes on displays of their own, which go at the pace of their frames) start
# first too, and are stopped only after the minutes given after MINUTES. The rest start in the order of the COST
# given, above the modules' quick cases, until CTest has timed them itself.
#   atrium_tests(NAME PATTERN [FIRST FILTER] [LONG FILTER MINUTES N] [COST N] LIBRARY...)
function(atrium_tests name pattern)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "FIRST;LONG;MINUTES;COST" "")
    if(NOT arg_COST)
        set(arg_COST 0)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${pattern})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    atrium_compile_as(${name}_tests TEST)
    target_link_libraries(${name}_tests PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gmock GTest::gtest_main)
    set(discover ${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    set(others "")
    if(arg_FIRST)
        gtest_discover_tests(${discover} TEST_FILTER "${arg_FIRST}" PROPERTIES LABELS ${name} TIMEOUT 900 COST 1000)
        string(APPEND others ":${arg_FIRST}")
    endif()
    if(arg_LONG)
        math(EXPR seconds "${arg_MINUTES} * 60")
        gtest_discover_tests(${discover} TEST_FILTER "${arg_LONG}"
            PROPERTIES LABELS ${name} TIMEOUT ${seconds} COST 2000)
        string(APPEND others ":${arg_LONG}")
    endif()
    if(others)
        string(SUBSTRING "${others}" 1 -1 others)
        gtest_discover_tests(${discover} TEST_FILTER "-${others}"
            PROPERTIES LABELS ${name} TIMEOUT 900 COST ${arg_COST})
    else()
        gtest_discover_tests(${discover} PROPERTIES LABELS ${name} TIMEOUT 900 COST ${arg_COST})
    endif()
    add_dependencies(all_tests ${name}_tests)
endfunction()

# Each module of a floor stands on the one before it. Its Libraries.cmake, if any, names what else it links.
# Platform modules are tested on a bare stage, all others with whole clients at hand. Platform modules compile as hot
# code, and so does rendering, whose culling does a client's geometry every frame.
macro(atrium_floor floor)
    foreach(module ${ARGN})
        set(folder ${PROJECT_SOURCE_DIR}/src/${floor}/${module})
        if(${floor} STREQUAL "platform")
            atrium_library(${module} ${folder} HOT ${below})
            atrium_tests(${module} ${folder}/tests/*.cpp atrium_${module} atrium_stage)
            set(ATRIUM_PLATFORM atrium_${module})
        elseif(${module} STREQUAL "rendering")
            atrium_library(${module} ${folder} HOT ${below})
            atrium_tests(${module} ${folder}/tests/*.cpp atrium_harness)
        else()
            atrium_library(${module} ${folder} PLAIN ${below})
            atrium_tests(${module} ${folder}/tests/*.cpp atrium_harness)
        endif()
        file(GLOB libraries CONFIGURE_DEPENDS ${folder}/Libraries.cmake)
        if(libraries)
            include(${libraries})
        endif()
        set(below atrium_${module})
    endforeach()
endmacro()
