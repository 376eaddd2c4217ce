# Precompiled headers (GARAGEDESK_PCH): the Qt, standard library and GoogleTest headers that nearly
# every source includes are parsed once per build and loaded by every translation unit after that.
# Two families, because GCC uses a precompiled header only where the optimisation level and every
# macro it was made with are the same:
# - the code of the program (libraries, programs, plug-ins, benchmarks) at the build type's level,
#   made by gd_pch_code;
# - the test code (garagedesk_test_code, -O0), made by testmain, which every test program links.
# Each family is shared through REUSE_FROM. Its maker defines only the macros that every user
# defines too (Qt Core's; the other modules' headers come by include path alone), so that a target
# linking more of Qt still uses it. The lists stay short: GCC loads the whole file for every unit,
# and a header that few sources include costs more to load than it saves.
# Only headers from outside the project belong here, so that changing one of the project's own
# headers still rebuilds only what includes it.
# Measured with GCC 12 on the 2-core build: each header file is about 200 MB, and loading it took
# 4-5 CPU-seconds per unit (half of it the system's time to map the file), as long as parsing the
# same headers (about 5 s). Units got no faster, the moc units that include nothing of Qt got 5 s
# slower each, and the two headers themselves add 40 s; hence GARAGEDESK_PCH is OFF. It is kept
# for a compiler that loads them more cheaply.
include_guard(GLOBAL)

set(GARAGEDESK_PCH_CODE_HEADERS
  <algorithm> <functional> <memory> <optional> <utility> <vector>
  <QApplication> <QCheckBox> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QLabel>
  <QLineEdit> <QList> <QObject> <QPointer> <QPushButton> <QSqlQuery> <QString> <QStringList>
  <QVariant> <QVBoxLayout> <QWidget>)
set(GARAGEDESK_PCH_TEST_HEADERS ${GARAGEDESK_PCH_CODE_HEADERS} <gtest/gtest.h> <QTemporaryDir>)

# Include paths of the Qt modules whose headers the lists name, without their *_LIB macros.
set(garagedesk_pch_qt_includes
  $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>)

# Called once every target exists; a target marked GARAGEDESK_TEST_CODE (garagedesk_test_code)
# takes the test family, every other compiled target of the project the code family.
function(garagedesk_apply_precompiled_headers)
  if(NOT GARAGEDESK_PCH)
    return()
  endif()
  # The compiler cache takes a unit that loads a precompiled header only when told not to compare
  # the header's macros and time macros (GCC itself refuses a header made with other macros).
  set(launcher)
  if(CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/gd_pch_code.cpp "// The precompiled headers of the program's code.\n")
  add_library(gd_pch_code OBJECT ${CMAKE_BINARY_DIR}/gd_pch_code.cpp)
  set_target_properties(gd_pch_code PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF UNITY_BUILD OFF)
  target_link_libraries(gd_pch_code PRIVATE Qt6::Core)
  target_include_directories(gd_pch_code SYSTEM PRIVATE ${garagedesk_pch_qt_includes})
  garagedesk_warnings(gd_pch_code)
  target_precompile_headers(gd_pch_code PRIVATE ${GARAGEDESK_PCH_CODE_HEADERS})
  set(users gd_pch_code)

  set(test_host)
  if(TARGET testmain)
    set(test_host testmain)
    target_include_directories(testmain SYSTEM PRIVATE ${garagedesk_pch_qt_includes})
    target_precompile_headers(testmain PRIVATE ${GARAGEDESK_PCH_TEST_HEADERS})
    list(APPEND users testmain)
  endif()

  garagedesk_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target STREQUAL "gd_pch_code" OR target STREQUAL "${test_host}")
      continue()
    endif()
    # A target that links nothing (a bare test plug-in) has none of these headers on its paths.
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    get_target_property(test_code ${target} GARAGEDESK_TEST_CODE)
    if(test_code)
      if(test_host)
        target_precompile_headers(${target} REUSE_FROM ${test_host})
        list(APPEND users ${target})
      endif()
    else()
      target_precompile_headers(${target} REUSE_FROM gd_pch_code)
      list(APPEND users ${target})
    endif()
  endforeach()
  if(launcher)
    set_target_properties(${users} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  endif()
endfunction()
