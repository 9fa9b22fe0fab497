# Configures the project into a build folder that an older configure left
# behind, and checks that the include trees hold exactly what this configure
# lays out: links of the old per-folder layout, trees of components that no
# longer exist and headers no longer public are gone, and every link points
# at the header of the same path in this source tree.
file(REMOVE_RECURSE "${SCRATCH}")
set(trees "${SCRATCH}/include")

# What an older configure left: a folder link of the old layout pointing at
# another checkout, a tree of a component that is gone, a public link to a
# header the component keeps to itself, and a link to a file that is gone.
file(MAKE_DIRECTORY "${trees}/kestra_conversion/kestra" "${trees}/retired_component/retired"
     "${trees}/tonvale_audiofile/public/audiofile/lame" "${trees}/tonvale_common/public/common")
file(MAKE_DIRECTORY "${SCRATCH}/old-checkout/kestra/conversion")
file(CREATE_LINK "${SCRATCH}/old-checkout/kestra/conversion"
     "${trees}/kestra_conversion/kestra/conversion" SYMBOLIC)
file(WRITE "${trees}/retired_component/retired/gone.h" "#error gone\n")
file(CREATE_LINK "${SOURCE}/audiofile/lame/layer3_packer.h"
     "${trees}/tonvale_audiofile/public/audiofile/lame/layer3_packer.h" SYMBOLIC)
file(CREATE_LINK "${SCRATCH}/old-checkout/common/removed.h"
     "${trees}/tonvale_common/public/common/removed.h" SYMBOLIC)

execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${COMPILER}" -DTONVALE_WITH_QT=OFF -DBUILD_TESTING=OFF
          -DTONVALE_CCACHE=OFF
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "the configure failed:\n${output}\n${errors}")
endif()

set(problems "")
foreach(gone "kestra_conversion/kestra/conversion" "retired_component"
        "tonvale_audiofile/public/audiofile/lame/layer3_packer.h"
        "tonvale_common/public/common/removed.h")
  if(EXISTS "${trees}/${gone}" OR IS_SYMLINK "${trees}/${gone}")
    string(APPEND problems "left behind: include/${gone}\n")
  endif()
endforeach()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${trees}" "${trees}/*")
set(links 0)
foreach(entry IN LISTS entries)
  if(NOT IS_SYMLINK "${trees}/${entry}")
    if(NOT IS_DIRECTORY "${trees}/${entry}")
      string(APPEND problems "not a link: include/${entry}\n")
    endif()
    continue()
  endif()
  math(EXPR links "${links} + 1")
  # <target>/<public|private>/<path in the repository>
  string(REGEX REPLACE "^[^/]+/(public|private)/" "" path "${entry}")
  file(READ_SYMLINK "${trees}/${entry}" pointsAt)
  if(NOT pointsAt STREQUAL "${SOURCE}/${path}" OR NOT EXISTS "${pointsAt}")
    string(APPEND problems "include/${entry} -> ${pointsAt}, not ${SOURCE}/${path}\n")
  endif()
endforeach()
if(links EQUAL 0)
  string(APPEND problems "no include trees were laid out\n")
endif()
if(NOT EXISTS "${trees}/tonvale_audiofile/public/audiofile/audio_file.h")
  string(APPEND problems "the public audio_file.h is missing\n")
endif()

if(problems)
  message(FATAL_ERROR "the include trees after a configure over an old build folder:\n${problems}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "${links} links, each to the header of this configure")
