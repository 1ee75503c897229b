# Writes SITE/sw.js from TEMPLATE: it keeps the files KEPT (their names in SITE, between commas), in a cache
# named after a hash of them all.
string(REPLACE "," ";" kept "${KEPT}")
list(SORT kept)
set(hashes "")
foreach(file ${kept})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 VK_CACHE_VERSION "${hashes}")
string(SUBSTRING ${VK_CACHE_VERSION} 0 16 VK_CACHE_VERSION)
list(JOIN kept "\", \"" VK_KEPT_FILES)
set(VK_KEPT_FILES "\"${VK_KEPT_FILES}\"")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
