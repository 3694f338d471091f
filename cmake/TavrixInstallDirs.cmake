# Where an installed TAVRIX lives below CMAKE_INSTALL_PREFIX. The bundle
# layout of the build tree is kept as it is, so the program finds its helper
# tools beside itself; bin/ holds links to the commands.
include(GNUInstallDirs)

set(TAVRIX_INSTALL_ROOT ${CMAKE_INSTALL_LIBDIR}/tavrix)
set(TAVRIX_INSTALL_BUNDLE_BIN_DIR ${TAVRIX_INSTALL_ROOT}/TAVRIX.app/Contents/MacOS)
set(TAVRIX_INSTALL_LIB_DIR ${TAVRIX_INSTALL_ROOT}/lib)

# udev reads /usr/lib/udev/rules.d and /etc/udev/rules.d only; an install
# below another prefix puts the rule where the prefix says, and the program
# names the command that copies it to /etc when access is refused.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(TAVRIX_UDEV_RULES_DEFAULT /usr/lib/udev/rules.d)
else()
  set(TAVRIX_UDEV_RULES_DEFAULT ${CMAKE_INSTALL_PREFIX}/lib/udev/rules.d)
endif()
# -DTAVRIX_UDEV_RULES_DIR=... chooses another place; otherwise it follows the prefix.
if(NOT DEFINED TAVRIX_UDEV_RULES_DIR)
  set(TAVRIX_UDEV_RULES_DIR ${TAVRIX_UDEV_RULES_DEFAULT})
endif()
