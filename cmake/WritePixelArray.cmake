# Writes the C++ source of a pixel array from a PAM image (8-bit RGB_ALPHA), run at build time by
# the rule sparkfall_pixel_array (PixelArray.cmake) makes:
#   cmake -D IMAGE=file.pam -D SOURCE=out.cpp -D HEADER=dir/Name.h -D ARRAY=name
#         -D WIDTH=CONSTANT -D HEIGHT=CONSTANT [-D WORDS=ON] -P WritePixelArray.cmake
# The array holds the image's rows from the top, each pixel R, G, B, A as four bytes, or with WORDS
# as one u32 0xRRGGBBAA. The header declares the array; WIDTH and HEIGHT name its constants for the
# image's size, which the source checks at compile time. CMake reads the image itself, so a cross
# build needs no program built for the machine it runs on.
cmake_minimum_required(VERSION 3.23)

foreach(argument IMAGE SOURCE HEADER ARRAY WIDTH HEIGHT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "WritePixelArray.cmake: -D ${argument}=... is missing")
  endif()
endforeach()

# ---- the header: text up to the line ENDHDR -------------------------------------------------
file(READ ${IMAGE} image HEX)
string(HEX "\nENDHDR\n" endOfHeader)
string(FIND "${image}" "${endOfHeader}" headerEnd)
math(EXPR odd "${headerEnd} % 2")
if(headerEnd LESS 0 OR odd)
  message(FATAL_ERROR "${IMAGE}: no PAM header ending in ENDHDR")
endif()
string(LENGTH "${endOfHeader}" endLength)
math(EXPR headerBytes "(${headerEnd} + ${endLength}) / 2")
file(STRINGS ${IMAGE} header LIMIT_INPUT ${headerBytes} LENGTH_MINIMUM 1)

# The value of the header's line "field value" into variable.
function(header_field field variable pattern)
  set(value "")
  foreach(line IN LISTS header)
    if(line MATCHES "^${field} +(${pattern}) *$")
      set(value ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(value STREQUAL "")
    message(FATAL_ERROR "${IMAGE}: the header names no ${field}")
  endif()
  set(${variable} ${value} PARENT_SCOPE)
endfunction()

list(GET header 0 magic)
if(NOT magic STREQUAL "P7")
  message(FATAL_ERROR "${IMAGE}: not a PAM image (it starts with ${magic}, not P7)")
endif()
header_field(WIDTH width "[0-9]+")
header_field(HEIGHT height "[0-9]+")
header_field(DEPTH depth "[0-9]+")
header_field(MAXVAL maxval "[0-9]+")
header_field(TUPLTYPE tupltype "[A-Z_]+")
if(NOT depth EQUAL 4 OR NOT maxval EQUAL 255 OR NOT tupltype STREQUAL "RGB_ALPHA")
  message(FATAL_ERROR "${IMAGE}: ${tupltype}, ${depth} samples to ${maxval}; only 8-bit RGB_ALPHA")
endif()

# ---- the pixels: the bytes after the header, eight hex digits a pixel -----------------------
math(EXPR pixelsStart "${headerBytes} * 2")
string(SUBSTRING "${image}" ${pixelsStart} -1 pixels)
string(LENGTH "${pixels}" digits)
math(EXPR expectedDigits "${width} * ${height} * 8")
if(NOT digits EQUAL expectedDigits)
  math(EXPR bytes "${digits} / 2")
  message(FATAL_ERROR "${IMAGE}: ${bytes} bytes of pixels for ${width} x ${height} RGBA pixels")
endif()

# A pixel as code: a list item "0xRRGGBBAA," or "0xRR,0xGG,0xBB,0xAA,".
string(REPEAT "[0-9a-f]" 2 byte)
if(WORDS)
  set(type uint32_t)
  math(EXPR count "${width} * ${height}")
  set(pixelPattern "(${byte}${byte}${byte}${byte})")
  set(pixelAsCode "0x\\1,;")
else()
  set(type "unsigned char")
  math(EXPR count "${width} * ${height} * 4")
  set(pixelPattern "(${byte})(${byte})(${byte})(${byte})")
  set(pixelAsCode "0x\\1,0x\\2,0x\\3,0x\\4,;")
endif()

# Each row headed by its number, eight pixels a line.
set(pixelsPerLine 8)
math(EXPR rowDigits "${width} * 8")
math(EXPR lastRow "${height} - 1")
math(EXPR lastLine "(${width} - 1) / ${pixelsPerLine}")
set(rows "")
foreach(row RANGE ${lastRow})
  math(EXPR rowStart "${row} * ${rowDigits}")
  string(SUBSTRING "${pixels}" ${rowStart} ${rowDigits} rowPixels)
  string(REGEX REPLACE "${pixelPattern}" "${pixelAsCode}" rowCode "${rowPixels}")
  string(APPEND rows "  // row ${row}\n")
  foreach(line RANGE ${lastLine})
    math(EXPR first "${line} * ${pixelsPerLine}")
    list(SUBLIST rowCode ${first} ${pixelsPerLine} lineCode)
    list(JOIN lineCode " " joined)
    string(APPEND rows "  ${joined}\n")
  endforeach()
endforeach()

get_filename_component(imageName ${IMAGE} NAME)
file(WRITE ${SOURCE}.new
     "// Generated at build time from ${imageName} by cmake/WritePixelArray.cmake: edit the image,\n"
     "// not this file.\n"
     "#include \"${HEADER}\"\n"
     "\n"
     "#include <cstdint>\n"
     "\n"
     "static_assert(${WIDTH} == ${width} && ${HEIGHT} == ${height}, \"${imageName} is ${width} x ${height}\");\n"
     "\n"
     "const ${type} ${ARRAY}[${count}] = {\n"
     "${rows}"
     "};\n")
# Written whole, then moved, so that a build stopped half-way leaves no source behind.
file(RENAME ${SOURCE}.new ${SOURCE})
