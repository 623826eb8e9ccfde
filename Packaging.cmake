# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package of the installed layout, built in its own folder without tests
# or benchmarks. Its dependencies come from the shared libraries the programs and the report
# module link (dpkg-shlibdeps), plus the SQLite driver of the model database, a plugin Qt loads at
# run time. The platform plugins (xcb, and offscreen for fendra-cli's reports) come with libqt6gui6.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fendra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
if(NOT "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}" STREQUAL FENDRA_PACKAGE_VERSION)
  message(FATAL_ERROR "The package revision differs from FENDRA_PACKAGE_VERSION")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fate of a chemical in a sewage treatment plant")
# The extended description, wrapped under 80 columns as dpkg shows it (CPack puts the summary
# above it).
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Fendra estimates, at steady state and with a fugacity mass balance, what\n"
       "happens to one chemical in a sewage treatment plant of one to three tanks:\n"
       "how much is biodegraded, volatilised, wasted with sludge and left in the\n"
       "effluent. Chemicals and plants are kept in a model database; results are\n"
       "shown as tables, flow diagrams and removal charts, saved as comma-separated\n"
       "files and printed. Many chemicals can be screened in many plants, and a\n"
       "Monte Carlo analysis shows the uncertainty of a simulation.\n"
       ".\n"
       "The package holds the desktop program fendra and its command-line companion\n"
       "fendra-cli, which needs no display.")
set(CPACK_PACKAGE_CONTACT "${FENDRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FENDRA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
# Reproducible: every file in the package carries the release's time (noon UTC of its date in
# NEWS) unless SOURCE_DATE_EPOCH is set already. cpack reads this file when it runs, so the same
# sources give the same package bytes in any build folder.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceDate.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(ENV{SOURCE_DATE_EPOCH} ${FENDRA_RELEASE_EPOCH})\n"
     "endif()\n")
# With the Python package built, the same build makes two packages: fendra (the component
# "fendra") and python3-fendra (the component "python"), so that the desktop program does not
# depend on Python and the module is where Debian's python3 finds it, named as Debian names the
# packages of Python modules. Each takes its dependencies on shared libraries from its own files.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL fendra)
set(CPACK_DEBIAN_FENDRA_PACKAGE_NAME fendra)
if(FENDRA_PYTHON_BUILT)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-fendra)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SOURCE fendra)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The compiled module is made for this version of Python only.
  set(fendra_python_version ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
  math(EXPR fendra_python_next "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${fendra_python_version}~), python3 (<< ${Python3_VERSION_MAJOR}.${fendra_python_next}), python3-numpy, python3-pandas, libqt6sql6-sqlite")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-dask, python3-distributed")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "fendra")
  # CPack puts the packages' one summary above it.
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "Fendra estimates, at steady state and with a fugacity mass balance, what\n"
      "happens to one chemical in a sewage treatment plant of one to three tanks.\n"
      ".\n"
      "This package holds the Python 3 module fendra of Fendra: the model database,\n"
      "single runs, batch screenings as pandas DataFrames, uncertainty runs and\n"
      "simulation documents, and the batch screening spread over a Dask cluster.")
  string(REPLACE ";" "" CPACK_DEBIAN_PYTHON_DESCRIPTION "${CPACK_DEBIAN_PYTHON_DESCRIPTION}")
endif()
# Only the programs and their files: the build's test and benchmark programs are not installed.
include(CPack)
