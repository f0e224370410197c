# Bundles the crypto-js modules the saved level record's cipher uses (MODULES, comma-separated names of
# files in DIR, each needing only those before it) into a script (OUT) that defines the one global
# CryptoJS, whether it runs in a page or in Node. Each module is crypto-js's own file, run as in a page
# without a module loader: `exports` and `define` are hidden, so it adds itself to the CryptoJS of `root`.
# The whole of crypto-js (crypto-js.js) is four times the size and sets up ciphers the game never uses.
foreach(arg DIR MODULES OUT)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "wrap_crypto_js.cmake needs -D${arg}=...")
  endif()
endforeach()
string(REPLACE "," ";" modules "${MODULES}")
set(body "")
foreach(m ${modules})
  if(NOT EXISTS ${DIR}/${m}.js)
    message(FATAL_ERROR "${DIR}/${m}.js is missing; run npm ci at the repository root (scripts/web does)")
  endif()
  file(READ ${DIR}/${m}.js text)
  string(APPEND body "(function () {\n${text}\n}).call(root);\n")
endforeach()
file(WRITE ${OUT} "// crypto-js from ${DIR} (${MODULES}), wrapped for the saved level record's cipher (src/platform/web/crypto_web.cpp).\n"
  "var CryptoJS = (function () {\nvar root = {};\nvar exports, module, define;\n"
  "${body}return root.CryptoJS;\n})();\n")
