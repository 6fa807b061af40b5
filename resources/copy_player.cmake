# Copies the player's browser files (scripts, WebAssembly, licences; no
# source maps) from FROM into TO, replacing an older release there.
file(REMOVE_RECURSE "${TO}")
file(GLOB files "${FROM}/*.js" "${FROM}/*.wasm" "${FROM}/LICENSE*")
if(NOT files)
  message(FATAL_ERROR "no player files in ${FROM}")
endif()
file(COPY ${files} DESTINATION "${TO}")
