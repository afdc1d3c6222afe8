# What `cmake --install` puts in place and what the Debian package holds: the editor, the
# command-line tools, the sample scenario, the user guide and the formats reference, the
# desktop entry with its icon and file types, and the manual pages. Tests, benchmarks,
# fuzzers and the screenshot program are not installed.
include(GNUInstallDirs)

set(BRASK_PACKAGE brask-scenario-editor)
set(BRASK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${BRASK_PACKAGE})
set(BRASK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${BRASK_PACKAGE})
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

if(TARGET BraskScenarioEditor)
  # Installed under the lower-case name desktop programs go by.
  install(PROGRAMS $<TARGET_FILE:BraskScenarioEditor> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${BRASK_PACKAGE})
  # A renamed copy is not a target, so `--strip` (and the package) strip it here.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${BRASK_PACKAGE}\"
                      RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"Cannot strip ${BRASK_PACKAGE}\")
      endif()
    endif()")
endif()
foreach(tool brask-scen brask-generate)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${BRASK_DATA_DIR}/samples)
file(GLOB guide_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${PROJECT_SOURCE_DIR}/docs/USER_GUIDE.md ${PROJECT_SOURCE_DIR}/docs/FORMATS.md ${guide_pictures}
        DESTINATION ${BRASK_DOC_DIR})

install(FILES ${packaging}/${BRASK_PACKAGE}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${BRASK_PACKAGE}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging}/${BRASK_PACKAGE}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Manual pages go compressed, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(man_pages)
foreach(page ${BRASK_PACKAGE}.1 brask-scen.1)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9nc ${packaging}/man/${page} > ${compressed}
    DEPENDS ${packaging}/man/${page} VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(brask_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package (scripts/package.sh). Its dependencies come from the libraries the
# programs link (Qt 6, libjpeg62-turbo, Leptonica's liblept5); the Qt platform plugins come
# with libqt6gui6. Leptonica is named as well, since a program may leave its code out.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BRASK_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brask 4 Scenario Editor developers")
set(CPACK_PACKAGE_CONTACT "Brask 4 Scenario Editor developers <brask-editor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scenario editor of the Brask 4 World War II strategy game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A scenario designer builds a game's starting situation with it: nations, alliances and
stances; who owns each map zone and what stands in it; random events, victory conditions,
reinforcements, research thresholds and game options. It reads map sets (*.mapset) and
reads and writes scenario files (*.brkscen) with their flags bitmap.

The package also holds brask-scen, which checks, dumps, saves and draws scenarios without
a window, brask-generate, and a sample scenario.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "liblept5")
# Drawing text on the map needs a font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
