# SPDX-License-Identifier: GPL-3.0-or-later
# The version texts of the release, made from the project's version and FENDRA_RELEASE_DATE
# (YYYY-MM-DD): FENDRA_RELEASE_MONTH ("June 2024", as the programs and the manual pages show it)
# and the header FendraVersion.h that the programs read them from.
if(NOT FENDRA_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-[0-9][0-9]$")
  message(FATAL_ERROR "FENDRA_RELEASE_DATE \"${FENDRA_RELEASE_DATE}\" is not YYYY-MM-DD")
endif()
set(fendra_release_year ${CMAKE_MATCH_1})
math(EXPR fendra_month_index "${CMAKE_MATCH_2} - 1")
set(fendra_months January February March April May June July August September October November
    December)
list(GET fendra_months ${fendra_month_index} fendra_month_name)
set(FENDRA_RELEASE_MONTH "${fendra_month_name} ${fendra_release_year}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/FendraVersion.h.in
               ${CMAKE_BINARY_DIR}/generated/FendraVersion.h @ONLY)
