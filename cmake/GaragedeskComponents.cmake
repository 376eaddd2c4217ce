# Component libraries: shared libraries that serve classes by class identifier.
include_guard(GLOBAL)

# Where `cmake --install` puts the program folder (program, component libraries, classes.d/).
if(NOT DEFINED GARAGEDESK_INSTALL_PROGRAM_DIR)
  set(GARAGEDESK_INSTALL_PROGRAM_DIR bin)
endif()

# garagedesk_add_component(<target> PROGID_PREFIX <prefix> CLASSES <class>...
#                          SOURCES ... [LIBS ...] [PROGRAM_FOLDER <dir>] [PLUGIN] [NO_INSTALL])
#
# Builds <target> as a shared library into the program folder (GARAGEDESK_BIN_DIR unless
# PROGRAM_FOLDER names another) and writes its registrations, "<prefix>.<class>" for every class,
# into classes.d/<target>.reg beside it. Each library owns its own fragment, so parallel builds
# never write the same file; the class registry reads the fragments together with classes.reg.
# The library must export the entry point (GARAGEDESK_REGISTER_CLASSES in ClassRegistrar.h) that
# registers the same identifiers.
#
# PLUGIN lays the library into the program folder's plugin/ folder instead (the folder the plug-in
# manager, the channel manager and the add-on runner scan), still registered in classes.d/ under
# its path relative to the program folder, so that it is also found by class identifier.
function(garagedesk_add_component name)
  cmake_parse_arguments(ARG "NO_INSTALL;PLUGIN" "PROGID_PREFIX;PROGRAM_FOLDER" "CLASSES;SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PROGID_PREFIX)
    message(FATAL_ERROR "garagedesk_add_component(${name}): PROGID_PREFIX is required")
  endif()
  if(NOT ARG_CLASSES)
    message(FATAL_ERROR "garagedesk_add_component(${name}): CLASSES is required")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "garagedesk_add_component(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_PROGRAM_FOLDER)
    set(ARG_PROGRAM_FOLDER ${GARAGEDESK_BIN_DIR})
  endif()

  garagedesk_add_library(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  set(flags)
  if(ARG_NO_INSTALL)
    list(APPEND flags NO_INSTALL)
  endif()
  if(ARG_PLUGIN)
    list(APPEND flags PLUGIN)
  endif()
  garagedesk_register_component(${name} PROGID_PREFIX ${ARG_PROGID_PREFIX} CLASSES ${ARG_CLASSES}
    PROGRAM_FOLDER ${ARG_PROGRAM_FOLDER} ${flags})
endfunction()

# garagedesk_register_component(<target> PROGID_PREFIX <prefix> CLASSES <class>...
#                               [PROGRAM_FOLDER <dir>] [PLUGIN] [NO_INSTALL])
#
# Turns an existing shared library target into a component: it is built into the program folder
# (with PLUGIN, into its plugin/ folder) and its registrations, "<prefix>.<class>" for every class,
# are written to classes.d/<target>.reg. For libraries made with garagedesk_add_folder_library.
function(garagedesk_register_component name)
  cmake_parse_arguments(ARG "NO_INSTALL;PLUGIN" "PROGID_PREFIX;PROGRAM_FOLDER" "CLASSES" ${ARGN})
  if(NOT ARG_PROGID_PREFIX OR NOT ARG_CLASSES)
    message(FATAL_ERROR "garagedesk_register_component(${name}): PROGID_PREFIX and CLASSES are required")
  endif()
  if(NOT ARG_PROGRAM_FOLDER)
    set(ARG_PROGRAM_FOLDER ${GARAGEDESK_BIN_DIR})
  endif()
  # The store names a library relative to the program folder; a plug-in's libraries it links stay
  # in the program folder, one level up once installed.
  set(plugin_folder_name plugin) # LibraryPolicy::pluginFolderName()
  set(library_folder ${ARG_PROGRAM_FOLDER})
  set(library_prefix)
  set(install_folder ${GARAGEDESK_INSTALL_PROGRAM_DIR})
  if(ARG_PLUGIN)
    set(library_folder ${ARG_PROGRAM_FOLDER}/${plugin_folder_name})
    set(library_prefix ${plugin_folder_name}/)
    set(install_folder ${GARAGEDESK_INSTALL_PROGRAM_DIR}/${plugin_folder_name})
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/..;$ORIGIN")
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${library_folder})

  set(content "REGEDIT4\n\n")
  foreach(class IN LISTS ARG_CLASSES)
    string(APPEND content
      "[HKEY_CLASSES_ROOT\\${ARG_PROGID_PREFIX}.${class}]\n"
      "\"Library\"=\"${library_prefix}$<TARGET_FILE_NAME:${name}>\"\n\n")
  endforeach()
  set(fragment ${ARG_PROGRAM_FOLDER}/classes.d/${name}.reg)
  file(GENERATE OUTPUT ${fragment} CONTENT "${content}")

  if(NOT ARG_NO_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION ${install_folder})
    install(FILES ${fragment} DESTINATION ${GARAGEDESK_INSTALL_PROGRAM_DIR}/classes.d)
  endif()
endfunction()
