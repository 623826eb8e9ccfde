# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package of the installed layout. Its dependencies come from the
# shared libraries the programs link (dpkg-shlibdeps), plus the Qt plugins they load at run time:
# the SQLite driver of the model database and the platform plugins (fendra-cli draws reports on
# the offscreen one).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fendra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fate of a chemical in a sewage treatment plant")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Fendra estimates, at steady state and with a fugacity mass balance, what happens to "
       "one chemical in a sewage treatment plant of one to three tanks: how much is "
       "biodegraded, volatilised, wasted with sludge and left in the effluent. The package "
       "holds the desktop program fendra and its command-line companion fendra-cli.")
set(CPACK_PACKAGE_CONTACT "The Fendra developers <fendra@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
# Only the programs and their files: the build's test and benchmark programs are not installed.
include(CPack)
