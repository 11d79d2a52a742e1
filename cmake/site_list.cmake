# Writes site/files.js: every file of the site for the service worker to keep, and a
# version from their contents, so that a changed site replaces the kept one whole.
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files files.js sw.js)
list(SORT files)
set(all "")
set(list "")
foreach(f ${files})
  file(SHA1 "${SITE}/${f}" h)
  string(APPEND all "${f}${h}")
  string(APPEND list "  './${f}',\n")
endforeach()
string(SHA1 version "${all}")
file(WRITE "${SITE}/files.js" "// Written by the build.\nself.PW_VERSION = '${version}';\nself.PW_FILES = [\n  './',\n${list}];\n")
