# SPDX-License-Identifier: GPL-3.0-or-later
# The release history: NEWS holds each release, newest first, as a line "VERSION (YYYY-MM-DD)"
# followed by its items ("  * text", continued on lines indented by four blanks). From it
# fendra_release_notes(NEWS VERSION MAINTAINER) sets, in the caller's scope:
#   FENDRA_RELEASE_DATE       the date of VERSION, which must be the first release
#   FENDRA_RELEASE_EPOCH      that date at noon UTC in seconds, the package's SOURCE_DATE_EPOCH
#   FENDRA_DEBIAN_CHANGELOG   the package's changelog: one entry per release, revision 1 each
#   FENDRA_METAINFO_RELEASES  the metadata's <release> elements, one per release
# The items' lines are the changelog's lines as they stand, so they keep to 80 columns.

# The RFC 2822 form (for the changelog) and the seconds since 1970 of noon UTC on a date.
function(fendra_release_time date out_rfc2822 out_epoch)
  execute_process(COMMAND date -u -R -d "${date} 12:00" OUTPUT_VARIABLE rfc
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND date -u +%s -d "${date} 12:00" OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out_rfc2822} "${rfc}" PARENT_SCOPE)
  set(${out_epoch} "${epoch}" PARENT_SCOPE)
endfunction()

function(fendra_release_notes news version maintainer)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
  file(READ ${news} text)
  set(changelog "")
  set(releases "")
  set(item "")     # the metadata text of the item being read
  set(current "")  # the version of the release being read
  set(seen "")
  set(first_date "")
  set(line_number 0)
  set(in_items FALSE)
  # Lines are taken one by one with string(FIND), never as a CMake list, so a ";" or a bracket
  # in the text stays as it is.
  string(APPEND text "\n")
  string(LENGTH "${text}" remaining)
  while(remaining GREATER 0)
    string(FIND "${text}" "\n" end)
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${text}" ${next} -1 text)
    string(LENGTH "${text}" remaining)
    math(EXPR line_number "${line_number} + 1")
    string(LENGTH "${line}" width)
    set(where "${news}:${line_number}")

    if(line MATCHES "^([0-9]+\\.[0-9]+(\\.[0-9]+)?) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
      set(release_version ${CMAKE_MATCH_1})
      set(release_date ${CMAKE_MATCH_3})
      if(release_version IN_LIST seen)
        message(FATAL_ERROR "${where}: release ${release_version} is listed twice")
      endif()
      if(NOT seen AND NOT release_version STREQUAL version)
        message(FATAL_ERROR "${where}: the first release is ${release_version}, but the project "
                            "builds ${version}; add its release to the top of NEWS")
      endif()
      if(current)
        _fendra_end_release()
      endif()
      list(APPEND seen ${release_version})
      fendra_release_time(${release_date} rfc2822 epoch)
      if(NOT first_date)
        set(first_date ${release_date})
        set(first_epoch ${epoch})
      endif()
      set(current ${release_version})
      set(current_rfc2822 "${rfc2822}")
      set(release_items 0)
      string(APPEND changelog "fendra (${release_version}-1) unstable; urgency=medium\n\n")
      string(APPEND releases "    <release version=\"${release_version}\" date=\"${release_date}\">\n"
                             "      <description>\n        <ul>\n")
      set(in_items FALSE)
    elseif(NOT current)
      # The file's own introduction, before the first release.
    elseif(line STREQUAL "")
      if(in_items)
        _fendra_end_item()
      endif()
    elseif(line MATCHES "^  \\* (.+)$")
      if(in_items)
        _fendra_end_item()
      endif()
      set(item "${CMAKE_MATCH_1}")
      set(in_items TRUE)
      math(EXPR release_items "${release_items} + 1")
      string(APPEND changelog "${line}\n")
    elseif(in_items AND line MATCHES "^    ([^ ].*)$")
      string(APPEND item " ${CMAKE_MATCH_1}")
      string(APPEND changelog "${line}\n")
    else()
      message(FATAL_ERROR "${where}: neither a release \"VERSION (YYYY-MM-DD)\", an item "
                          "\"  * text\" nor its continuation \"    text\": ${line}")
    endif()
    if(current AND width GREATER 80)
      message(FATAL_ERROR "${where}: the line is ${width} columns wide; the changelog takes 80")
    endif()
  endwhile()
  if(NOT current)
    message(FATAL_ERROR "${news} lists no release")
  endif()
  if(in_items)
    _fendra_end_item()
  endif()
  _fendra_end_release()

  set(FENDRA_RELEASE_DATE ${first_date} PARENT_SCOPE)
  set(FENDRA_RELEASE_EPOCH ${first_epoch} PARENT_SCOPE)
  string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
  set(FENDRA_DEBIAN_CHANGELOG "${changelog}" PARENT_SCOPE)
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  set(FENDRA_METAINFO_RELEASES "${releases}" PARENT_SCOPE)
endfunction()

# The two steps that close an item and a release, as macros so that they append to the caller's
# texts.
macro(_fendra_end_item)
  string(REPLACE "&" "&amp;" item "${item}")
  string(REPLACE "<" "&lt;" item "${item}")
  string(REPLACE ">" "&gt;" item "${item}")
  string(APPEND releases "          <li>${item}</li>\n")
  set(item "")
  set(in_items FALSE)
endmacro()

macro(_fendra_end_release)
  if(release_items EQUAL 0)
    message(FATAL_ERROR "${news}: release ${current} has no items")
  endif()
  if(in_items)
    _fendra_end_item()
  endif()
  string(APPEND changelog "\n -- ${maintainer}  ${current_rfc2822}\n\n")
  string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
endmacro()
