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

# The program <name>_tests from the files that match a pattern; CTest labels its cases with the name.
function(atrium_tests name pattern)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${pattern})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    atrium_compile_as(${name}_tests TEST)
    target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${name} TIMEOUT 900)
    add_dependencies(all_tests ${name}_tests)
endfunction()

# Each module of a floor stands on the one before it. Its Libraries.cmake, if any, names what else it links.
# Platform modules are tested on a bare stage, all others with whole clients at hand.
macro(atrium_floor floor)
    foreach(module ${ARGN})
        set(folder ${PROJECT_SOURCE_DIR}/src/${floor}/${module})
        if(${floor} STREQUAL "platform")
            atrium_library(${module} ${folder} HOT ${below})
            atrium_tests(${module} ${folder}/tests/*.cpp atrium_${module} atrium_stage)
            set(ATRIUM_PLATFORM atrium_${module})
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
