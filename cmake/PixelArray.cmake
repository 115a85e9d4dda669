# sparkfall_pixel_array(target IMAGE image.pam HEADER dir/Name.h ARRAY name WIDTH constant
#                       HEIGHT constant [WORDS]): a static library of one source, generated at
# build time into the build tree from the PAM image beside the calling CMakeLists.txt (its name,
# with .cpp), which defines the array that the header declares: the image's rows from the top,
# each pixel four bytes R, G, B, A, or with WORDS one u32 0xRRGGBBAA. The image is kept; the
# source is made again whenever the image or the writer (WritePixelArray.cmake) changes.
include_guard(GLOBAL)

function(sparkfall_pixel_array target)
  cmake_parse_arguments(ARG "WORDS" "IMAGE;HEADER;ARRAY;WIDTH;HEIGHT" "" ${ARGN})
  set(writer ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WritePixelArray.cmake)
  set(image ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_IMAGE})
  get_filename_component(stem ${ARG_IMAGE} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${stem}.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -D IMAGE=${image} -D SOURCE=${source} -D HEADER=${ARG_HEADER}
            -D ARRAY=${ARG_ARRAY} -D WIDTH=${ARG_WIDTH} -D HEIGHT=${ARG_HEIGHT}
            -D WORDS=${ARG_WORDS} -P ${writer}
    DEPENDS ${image} ${writer}
    COMMENT "Writing ${stem}.cpp from ${ARG_IMAGE}"
    VERBATIM)
  add_library(${target} STATIC ${source})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
