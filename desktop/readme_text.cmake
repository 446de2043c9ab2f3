# Writes readme.txt, the README as plain text, for Help -> Open readme.txt:
# the headings underlined, the code marks taken out, the rest as it stands.
#
#   cmake -DREADME=README.md -DOUTPUT=readme.txt -P readme_text.cmake

cmake_minimum_required(VERSION 3.25)

file(READ "${README}" text)
# A list splits at ";" and keeps "[...]" together: both are hidden while the
# text is walked line by line.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "[" "@OPEN@" text "${text}")
string(REPLACE "]" "@CLOSE@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(out "")
foreach(line IN LISTS lines)
  string(REPLACE "`" "" line "${line}")
  if(line MATCHES "^(#+) (.*)$")
    set(title "${CMAKE_MATCH_2}")
    string(LENGTH "${title}" width)
    if(CMAKE_MATCH_1 STREQUAL "#")
      set(mark "=")
    else()
      set(mark "-")
    endif()
    string(REPEAT "${mark}" ${width} rule)
    string(APPEND out "${title}\n${rule}\n")
  else()
    string(APPEND out "${line}\n")
  endif()
endforeach()
# The file ends with one line end, as the README does.
string(REGEX REPLACE "\n+$" "\n" out "${out}")
string(REPLACE "@SEMICOLON@" ";" out "${out}")
string(REPLACE "@OPEN@" "[" out "${out}")
string(REPLACE "@CLOSE@" "]" out "${out}")
file(WRITE "${OUTPUT}" "${out}")
