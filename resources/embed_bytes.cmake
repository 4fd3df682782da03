# Writes the bytes of INPUT as a C++ array into OUTPUT, so the compiled
# resource bundle becomes part of the program without a file beside it.
#   cmake -DINPUT=bundle.rcc -DOUTPUT=bundle_data.cpp -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n\n"
  "alignas(16) extern const unsigned char resourceBundleData[] = {\n    ${bytes}\n};\n"
  "extern const std::size_t resourceBundleSize = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
