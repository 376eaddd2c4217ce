# Unity builds (GARAGEDESK_UNITY_BUILD): every target's sources are compiled in batches of
# GARAGEDESK_UNITY_BATCH_SIZE, each batch one translation unit that includes its sources one after
# another. Names a source keeps to itself (an anonymous namespace, a static function) then share a
# scope with the other sources of its batch: two sources of one target that each define such a
# name of the same spelling do not compile together ("redefinition of '{anonymous}::name'").
# Such a source is compiled on its own: name it in garagedesk_separate_sources() in the top-level
# CMakeLists.txt, with its path from the top folder. The list holds every clash within a whole
# target, not only within today's batches, so that a source added later (which moves the batch
# boundaries) does not bring an old clash to light. Rather than listing a source, give its names a
# spelling of their own (the file's short name as a prefix): a list entry parses every header again.
# Overloads and macros clash silently: a file-local helper of another source's spelling but other
# parameters joins that source's overload set, and a `using namespace` or #define at file scope
# reaches every later source of its batch.
include_guard(GLOBAL)

set_property(GLOBAL PROPERTY GARAGEDESK_SEPARATE_SOURCES)

# garagedesk_separate_sources(<path from the top folder>...)
function(garagedesk_separate_sources)
  foreach(path IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY GARAGEDESK_SEPARATE_SOURCES ${CMAKE_SOURCE_DIR}/${path})
  endforeach()
endfunction()

function(garagedesk_unity_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    garagedesk_unity_targets(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Marks the listed sources in every target that compiles them; called once all folders are added.
function(garagedesk_apply_separate_sources)
  get_property(separate GLOBAL PROPERTY GARAGEDESK_SEPARATE_SOURCES)
  if(NOT separate)
    return()
  endif()
  garagedesk_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(NOT sources)
      continue()
    endif()
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      if(path IN_LIST separate)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# Turns the moc step off for every test program (garagedesk_add_test) none of whose sources, nor
# the header beside a source (X.h beside X.cpp, which the moc step also reads), declares a class
# for the meta-object compiler. Called once all folders are added, as sources join a test program
# later too (target_sources).
function(garagedesk_apply_moc_needs)
  garagedesk_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(test_program ${target} GARAGEDESK_TEST_PROGRAM)
    if(NOT test_program)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(needed OFF)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      get_filename_component(dir ${path} DIRECTORY)
      get_filename_component(stem ${path} NAME_WE)
      foreach(file IN ITEMS ${path} ${dir}/${stem}.h ${dir}/${stem}_p.h)
        if(NOT EXISTS ${file})
          if(file STREQUAL path)
            set(needed ON) # a generated source: leave the moc step to decide
          endif()
          continue()
        endif()
        file(STRINGS ${file} declared REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
        if(declared)
          set(needed ON)
        endif()
      endforeach()
      if(needed)
        break()
      endif()
    endforeach()
    if(NOT needed)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# Every target's moc step runs moc through cmake/moc-project-headers.sh.in, which passes moc the
# project's and Qt's include folders only (see the script). Called once all folders are added.
function(garagedesk_apply_project_moc)
  get_target_property(real_moc Qt6::moc IMPORTED_LOCATION)
  if(NOT real_moc)
    get_target_property(configs Qt6::moc IMPORTED_CONFIGURATIONS)
    if(configs)
      list(GET configs 0 config)
      get_target_property(real_moc Qt6::moc IMPORTED_LOCATION_${config})
    endif()
  endif()
  if(NOT real_moc OR NOT CMAKE_HOST_UNIX)
    return()
  endif()
  # Qt's include folders: every module's, and the platform's (qplatformdefs.h).
  set(qt_dirs)
  foreach(module IN ITEMS Core Gui Widgets Sql Network Xml PrintSupport Test Platform)
    if(TARGET Qt6::${module})
      get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
      if(dirs)
        list(APPEND qt_dirs ${dirs})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES qt_dirs)
  set(GARAGEDESK_MOC_QT_PATTERNS)
  foreach(dir IN LISTS qt_dirs)
    if(dir MATCHES "[$<>]") # generator expressions: leave them to the default
      return()
    endif()
    string(APPEND GARAGEDESK_MOC_QT_PATTERNS "    -I\"${dir}\") keep+=(\"$arg\") ;;\n")
  endforeach()
  string(STRIP "${GARAGEDESK_MOC_QT_PATTERNS}" GARAGEDESK_MOC_QT_PATTERNS)
  set(GARAGEDESK_MOC_QT_PATTERNS "    ${GARAGEDESK_MOC_QT_PATTERNS}")
  set(GARAGEDESK_REAL_MOC ${real_moc})
  set(wrapper ${CMAKE_BINARY_DIR}/moc-project-headers.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc-project-headers.sh.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  garagedesk_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()

# The moc step's code. A source whose header declares a class for the meta-object compiler ends
# with `#include "moc_<header's name>.cpp"` (a header without a source of its own: another source
# of its target). Its meta-object code then compiles in the source's unity batch; a moc output that
# no source includes goes into the target's mocs_compilation.cpp, a unit of its own that parses the
# headers of all its classes again (it took a ninth of the build). So that such a unit costs little
# where one is left, it is compiled unoptimised and without debug information outside Debug
# builds: nothing in it is hot. Called once all folders are added.
function(garagedesk_apply_moc_unit_options)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  garagedesk_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(binary_dir ${target} BINARY_DIR)
    if(automoc)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O0>;$<$<NOT:$<CONFIG:Debug>>:-g0>")
    endif()
  endforeach()
endfunction()
