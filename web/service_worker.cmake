# Writes the page's service worker, DIR/sw.js, from TEMPLATE: the files it keeps for offline play (FILES,
# comma-separated names in DIR) and the build's version, VERSION and a hash of the template and of every
# file's content. The version names the cache, so a build that changes any file replaces the cache, and
# one that changes nothing keeps it. The web build runs this after linking; it also runs on its own:
#   cmake -DDIR=build-web -DVERSION=0.1.0 -DFILES=index.html,chromaring.js -DTEMPLATE=web/page/sw.js.in \
#         -P web/service_worker.cmake
cmake_minimum_required(VERSION 3.25)
foreach(arg DIR VERSION FILES TEMPLATE)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "service_worker.cmake needs -D${arg}=...")
  endif()
endforeach()

string(REPLACE "," ";" files "${FILES}")
file(SHA256 ${TEMPLATE} digest)
set(digests "sw.js ${digest}\n")
# The page is also asked for by its folder's address ("./"), as the manifest's start_url does.
set(precache "\"./\"")
foreach(f ${files})
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "${DIR}/${f} is missing: the service worker would keep a build that cannot load")
  endif()
  file(SHA256 ${DIR}/${f} digest)
  string(APPEND digests "${f} ${digest}\n")
  string(APPEND precache ", \"${f}\"")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 hash)
set(CHROMARING_BUILD_VERSION "${VERSION}-${hash}")
set(CHROMARING_PRECACHE "[${precache}]")
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
message(STATUS "sw.js: build ${CHROMARING_BUILD_VERSION}")
