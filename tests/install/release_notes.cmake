# SPDX-License-Identifier: GPL-3.0-or-later
# Runs fendra_release_notes on one NEWS file, as the configure step does, and writes what it
# made into OUT: changelog, releases.xml and date ("YYYY-MM-DD EPOCH").
# cmake -DSOURCE=<source folder> -DNEWS=<file> -DVERSION=<version> -DOUT=<folder> -P this file
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/ReleaseNotes.cmake)
fendra_release_notes(${NEWS} ${VERSION} "Tester <tester@example.org>")
file(WRITE ${OUT}/changelog "${FENDRA_DEBIAN_CHANGELOG}")
file(WRITE ${OUT}/releases.xml "${FENDRA_METAINFO_RELEASES}")
file(WRITE ${OUT}/date "${FENDRA_RELEASE_DATE} ${FENDRA_RELEASE_EPOCH}")
