# Installs the harness's npm packages into DIR (which holds package.json and
# package-lock.json) with `npm ci`, unless the lock file is the one the last
# install used. Run by ctest as the fixture of the player tests.
if(NOT NPM OR NOT EXISTS "${NPM}")
  message(FATAL_ERROR "npm not found: the player tests need Node.js and npm (scripts/install-deps)")
endif()
set(stamp "${DIR}/node_modules/.vidlomar-installed-lock.json")
if(EXISTS "${stamp}")
  file(SHA256 "${DIR}/package-lock.json" wanted)
  file(SHA256 "${stamp}" installed)
  if(wanted STREQUAL installed)
    return()
  endif()
endif()
execute_process(
  COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY "${DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${DIR} (${result})")
endif()
file(COPY_FILE "${DIR}/package-lock.json" "${stamp}")
