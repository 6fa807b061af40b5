# The bitmap encoder: octree palette, colour lookup, changed regions, JPEG and
# zlib.
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)

list(APPEND VIDLOMAR_SWF_SOURCES
  gfx/color_lookup.cpp
  gfx/color_search.cpp
  gfx/delta_encoding.cpp
  gfx/gfx_lib.cpp
  gfx/jpeg_encoder.cpp
  gfx/keystroke_rows.cpp
  gfx/kept_colors.cpp
  gfx/quantize.cpp
  gfx/row_encoding.cpp
  gfx/zlib_codec.cpp
  gfx/zlib_inflate.cpp
)
list(APPEND VIDLOMAR_SWF_LIBS ZLIB::ZLIB JPEG::JPEG PkgConfig::DEFLATE Threads::Threads)
