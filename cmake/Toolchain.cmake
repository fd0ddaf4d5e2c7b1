# Compiler flags, the compiler cache and the precompiled headers.

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_CXX_ARCHIVE_CREATE "llvm-ar-19 qcsT <TARGET> <OBJECTS>")  # thin archives: nothing is copied
set(CMAKE_CXX_ARCHIVE_FINISH "")

# No fast-math and no fused multiply-add: every client must compute the same numbers.
set(ATRIUM_FLAGS -std=c++20 -pthread -g1 -ffp-contract=off -DGLM_FORCE_CTOR_INIT
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers -Wno-c23-extensions
    -Wno-deprecated-declarations)  # the standard library of Debian 12 trips this itself, in stable_sort
set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
if(ATRIUM_FLAVOUR STREQUAL "release")
    set(ATRIUM_PLAIN_FLAGS -O2)
    set(ATRIUM_HOT_FLAGS -O2)
else()
    # Most code compiles unoptimised, which is quick; the hot layers under it keep simulations fast.
    set(ATRIUM_PLAIN_FLAGS -O0)
    set(ATRIUM_HOT_FLAGS -O1)
    list(APPEND ATRIUM_FLAGS ${sanitizers} -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    # Each test program holds the whole app: without position-independent relocations and with its debug lines
    # packed, a build's programs take a third less disk.
    add_link_options(${sanitizers} -no-pie -Wl,--compress-debug-sections=zlib)
endif()
if(ATRIUM_FLAVOUR STREQUAL "fuzz")
    # A fuzzer is built to run, not to be stepped through: unoptimised, the vector maths' calls and their compares
    # under the coverage's watch take most of an input's time.
    # The sanitizers' checks make the standard library's accessors too big for -O1 to inline, and each call out is
    # another round of compares under that watch: a higher threshold takes them in.
    set(ATRIUM_PLAIN_FLAGS -O1)
    list(APPEND ATRIUM_FLAGS -fsanitize=fuzzer-no-link -mllvm -inline-threshold=500)
    add_link_options(-fsanitize=fuzzer-no-link)
endif()
set(ATRIUM_TEST_FLAGS -O0 -DATRIUM_TESTS -DGTEST_HAS_PTHREAD=1)

add_compile_options(${ATRIUM_FLAGS} -fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
add_link_options(-pthread -fuse-ld=mold)
include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})

# Relative paths and a checksum in place of the precompiled header let all checkouts share one cache.
set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_PCH_EXTSUM=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ccache)

set(prelude ${PROJECT_SOURCE_DIR}/cmake/Prelude.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${prelude})
file(SHA256 ${prelude} preludeSum)
foreach(kind PLAIN HOT TEST)
    set(pch ${PROJECT_BINARY_DIR}/${kind}.pch)
    file(CONFIGURE OUTPUT ${pch}.sum CONTENT "${preludeSum} ${ATRIUM_FLAGS} ${ATRIUM_${kind}_FLAGS}")
    add_custom_command(OUTPUT ${pch} DEPENDS ${prelude} ${pch}.sum DEPFILE ${pch}.d COMMENT "Precompiling ${kind}.pch"
        COMMAND ${CMAKE_CXX_COMPILER} ${ATRIUM_FLAGS} ${ATRIUM_${kind}_FLAGS} -fpch-instantiate-templates
                -Xclang -fno-pch-timestamp -MD -MF ${pch}.d -x c++-header ${prelude} -o ${pch})
    add_custom_target(prelude_${kind} DEPENDS ${pch})
endforeach()

# Compiles a target as PLAIN, HOT or TEST code.
function(atrium_compile_as target kind)
    set(pch ${PROJECT_BINARY_DIR}/${kind}.pch)
    target_compile_options(${target} PRIVATE ${ATRIUM_${kind}_FLAGS} "SHELL:-include-pch ${pch}")
    add_dependencies(${target} prelude_${kind})
    get_target_property(sources ${target} SOURCES)
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${pch})
endfunction()
