# Writes the header with the information page's build texts. Run at every
# build, so the commit and date are those of the build, not of the last time
# CMake ran; the header is rewritten only when a text changes, so an unchanged
# build recompiles nothing.
# Expects SOURCE_DIR, OUTPUT, NOTE and TAG.

execute_process(
  COMMAND git rev-parse --short HEAD
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE commit
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE commit_result)
if(NOT commit_result EQUAL 0)
  set(commit "")
endif()
string(TIMESTAMP build_date "%Y-%m-%d")

function(c_literal out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
c_literal(commit "${commit}")
c_literal(build_date "${build_date}")
c_literal(note "${NOTE}")
c_literal(tag "${TAG}")

set(content "#pragma once
#define WIFI_COMMIT ${commit}
#define WIFI_BUILD_DATE ${build_date}
#define WIFI_BUILD_NOTE ${note}
#define WIFI_BUILD_TAG ${tag}
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
