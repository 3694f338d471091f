# `cmake --install` (and `make install PREFIX=... DESTDIR=...`): the bundle
# layout below ${CMAKE_INSTALL_LIBDIR}/tavrix with the programs' libraries
# beside it, links to the commands in bin/, the udev rule, the desktop entry
# and icons found under packaging/, and the tools' --help texts.
# Included after every target is defined.

# The programs of the bundle, and those TAVRIX starts itself (`make run`
# builds exactly these). Test stand-ins such as monitor-sim and its hidapi
# are never installed.
set(TAVRIX_BUNDLE_PROGRAMS TAVRIX displayplacer relayctl tavrix-osd tavrix-touch tavrix-touch-guard)
set(TAVRIX_RUNTIME_PROGRAMS TAVRIX displayplacer tavrix-touch-guard)
# libtavrix_openssl is loaded by App itself, from beside libApp.
set(TAVRIX_SHARED_LIBRARIES App input_relay tavrix_openssl)
# Libraries the application loads itself at run time, from beside TAVRIX: the
# linker does not know about them, so they are named here.
set(TAVRIX_LOADED_LIBRARIES tavrix_display_services)

file(RELATIVE_PATH bundle_to_libs
  /${TAVRIX_INSTALL_BUNDLE_BIN_DIR} /${TAVRIX_INSTALL_LIB_DIR})
file(RELATIVE_PATH bin_to_bundle
  /${CMAKE_INSTALL_BINDIR} /${TAVRIX_INSTALL_BUNDLE_BIN_DIR})

# What `make run` and `make install` build.
add_custom_target(tavrix_runtime)
add_custom_target(tavrix_installable)
foreach(program ${TAVRIX_BUNDLE_PROGRAMS})
  if(TARGET ${program})
    add_dependencies(tavrix_installable ${program})
    if(program IN_LIST TAVRIX_RUNTIME_PROGRAMS)
      add_dependencies(tavrix_runtime ${program})
    endif()
  endif()
endforeach()
foreach(library ${TAVRIX_LOADED_LIBRARIES})
  add_dependencies(tavrix_installable ${library})
  add_dependencies(tavrix_runtime ${library})
endforeach()

foreach(program ${TAVRIX_BUNDLE_PROGRAMS})
  if(NOT TARGET ${program})
    continue()
  endif()
  set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${bundle_to_libs}")
  install(TARGETS ${program} RUNTIME DESTINATION ${TAVRIX_INSTALL_BUNDLE_BIN_DIR})
  if(NOT program STREQUAL "displayplacer" AND NOT program STREQUAL "tavrix-touch-guard")
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(CREATE_LINK \"${bin_to_bundle}/${program}\"
           \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
  endif()
endforeach()

foreach(library ${TAVRIX_LOADED_LIBRARIES})
  set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN/${bundle_to_libs}")
  install(TARGETS ${library} LIBRARY DESTINATION ${TAVRIX_INSTALL_BUNDLE_BIN_DIR} NAMELINK_SKIP)
endforeach()

foreach(library ${TAVRIX_SHARED_LIBRARIES})
  set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${library} LIBRARY DESTINATION ${TAVRIX_INSTALL_LIB_DIR} NAMELINK_SKIP)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/udev/60-tavrix-monitor.rules DESTINATION ${TAVRIX_UDEV_RULES_DIR})

# The desktop entry and icons, wherever below packaging/ they are kept.
file(GLOB_RECURSE TAVRIX_DESKTOP_ENTRIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/*.desktop)
if(TAVRIX_DESKTOP_ENTRIES)
  install(FILES ${TAVRIX_DESKTOP_ENTRIES} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# Each tool's --help, as written by the built tool itself.
set(TAVRIX_HELP_DIR ${CMAKE_BINARY_DIR}/help)
foreach(program TAVRIX relayctl tavrix-osd tavrix-touch)
  add_custom_command(OUTPUT ${TAVRIX_HELP_DIR}/${program}.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVRIX_HELP_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen TAVRIX_PLATFORM=sim
            $<TARGET_FILE:${program}> --help > ${TAVRIX_HELP_DIR}/${program}.txt
    DEPENDS ${program})
  list(APPEND TAVRIX_HELP_TEXTS ${TAVRIX_HELP_DIR}/${program}.txt)
endforeach()
add_custom_target(tavrix_help_texts ALL DEPENDS ${TAVRIX_HELP_TEXTS})
add_dependencies(tavrix_installable tavrix_help_texts)
install(FILES ${TAVRIX_HELP_TEXTS} DESTINATION ${CMAKE_INSTALL_DOCDIR})
