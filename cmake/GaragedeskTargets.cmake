# Shared conventions for every target of the project.

function(garagedesk_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(GARAGEDESK_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
  target_compile_definitions(${target} PRIVATE QT_DISABLE_DEPRECATED_BEFORE=0x050F00)
endfunction()

# garagedesk_add_library(<name> [STATIC] SOURCES ... [LIBS ...])
# A shared library by default; its folder is its public include directory.
function(garagedesk_add_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_STATIC)
    add_library(${name} STATIC ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    add_library(${name} SHARED ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  garagedesk_warnings(${name})
endfunction()

# garagedesk_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT <seconds>] [SHARDS <n>])
# One GoogleTest executable, registered as one CTest test of the same name (or one per shard, see
# below): the executable runs all its cases in one process (a process per case costs far more than
# most cases), so `ctest -R <name>` and `ctest -L <label>` select whole executables and
# `<name> --gtest_filter=...` picks cases. A crash or any failed case fails the entry. Under
# CTest, GoogleTest prints only the failed cases, so --output-on-failure shows what went wrong.
# TIMEOUT (default 600) is for the whole executable (or the shard). Link `testsupport` in LIBS when the
# fixtures are needed. Tests run under Qt's offscreen platform so that they need no display.
# garagedesk_test_code(<target>): test programs and their fixtures are compiled unoptimised, as in a
# debug build: optimising the test code itself takes about half of a test source's compile time
# and gains the suite nothing, while the code under test, in the libraries, keeps the build
# type's optimisation.
# In a unity build every test source is an included file of its batch, and GCC takes a fixture in
# a source's anonymous namespace, the base of the test classes, for one defined in a header.
function(garagedesk_test_code target)
  # Marks the target for the test code's precompiled headers (cmake/GaragedeskPch.cmake).
  set_target_properties(${target} PROPERTIES GARAGEDESK_TEST_CODE ON)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O0>)
  # Line tables only (-g1): a failure or a crash in the test code still shows where, with its call
  # stack, while writing the full debug information of the test code took a fifth of its compile
  # time (a Debug build keeps it all). The code under test keeps the build type's debug information.
  # Without debug information (GARAGEDESK_DEBUG_INFO OFF) none.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    if(GARAGEDESK_DEBUG_INFO)
      target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
    else()
      target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g0>)
    endif()
  endif()
  if(GARAGEDESK_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Most test programs declare no class of their own for the meta-object compiler; for them the moc
# step (a scan of every source, a compiler run for its macros, and one more unit to compile) is
# turned off by garagedesk_apply_moc_needs(), once every source has been added to them. That also
# lets their sources compile before the libraries they link are built, which the moc step waits for.
# A library's tests make one program (a folder library's families together): each program costs a
# link, and in a unity build each batch parses the Qt, GoogleTest and standard headers once, so
# few large programs compile in far less time than many small ones. Their sources then share
# batches with other families' sources: file-local names must differ across the whole program.
# SHARDS <n> registers the program as n CTest entries <name>_shard<i>, each running a share of the
# cases (GoogleTest's GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX), so that a long program does not
# hold the suite's end on few cores; TIMEOUT is then each shard's.
function(garagedesk_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_target_properties(${name} PROPERTIES GARAGEDESK_TEST_PROGRAM ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testmain)
  garagedesk_warnings(${name})
  garagedesk_test_code(${name})
  set(environment "QT_QPA_PLATFORM=offscreen;GTEST_BRIEF=1")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment}"
      LABELS "${ARG_LABELS}"
      TIMEOUT ${ARG_TIMEOUT})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}_shard${index} COMMAND ${name})
    set_tests_properties(${name}_shard${index} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      LABELS "${ARG_LABELS}"
      TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()

# garagedesk_add_folder_library(<name> [STATIC] [TEST_LIBS ...] [SKIP_TESTS ...] [TEST_SHARDS <n>]
#                               [TEST_LABELS ...] LIBS ...)
# A library made of every source below the current folder but tests/; the folder and its direct
# subfolders are its include directories. The sources of every tests/<family>/ folder (except those
# named in SKIP_TESTS) make the one test program <name>_tests, linked with the library, testsupport
# and TEST_LIBS, labelled <name> and TEST_LABELS, in TEST_SHARDS shards (garagedesk_add_test).
function(garagedesk_add_folder_library name)
  cmake_parse_arguments(ARG "STATIC" "TEST_SHARDS" "LIBS;TEST_LIBS;SKIP_TESTS;TEST_LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(NOT sources)
    return()
  endif()
  set(kind)
  if(ARG_STATIC)
    set(kind STATIC)
  endif()
  garagedesk_add_library(${name} ${kind} SOURCES ${sources} LIBS ${ARG_LIBS})
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d IN LISTS subdirs)
    if(IS_DIRECTORY ${d} AND NOT d MATCHES "/tests$")
      target_include_directories(${name} PUBLIC ${d})
    endif()
  endforeach()

  if(GARAGEDESK_BUILD_TESTS)
    file(GLOB test_dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/tests/*)
    set(all_test_sources)
    foreach(d IN LISTS test_dirs)
      get_filename_component(family ${d} NAME)
      file(GLOB test_sources CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
      if(IS_DIRECTORY ${d} AND test_sources AND NOT family IN_LIST ARG_SKIP_TESTS)
        list(APPEND all_test_sources ${test_sources})
      endif()
    endforeach()
    if(all_test_sources)
      set(shards)
      if(ARG_TEST_SHARDS)
        set(shards SHARDS ${ARG_TEST_SHARDS})
      endif()
      garagedesk_add_test(${name}_tests SOURCES ${all_test_sources} ${shards}
        LIBS ${name} testsupport Qt6::Test ${ARG_TEST_LIBS}
        LABELS ${name} ${ARG_TEST_LABELS})
    endif()
  endif()
endfunction()
