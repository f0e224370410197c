# Wraps crypto-js's browser bundle (IN) into a script (OUT) that defines the one global CryptoJS, whether
# it runs in a page or in Node: inside, crypto-js sees a CommonJS `module` of its own.
file(READ ${IN} body)
file(WRITE ${OUT} "// crypto-js ${IN}, wrapped for the saved level record's cipher (src/platform/web/crypto_web.cpp).\n"
  "var CryptoJS = (function () {\nvar module = { exports: {} };\nvar exports = module.exports;\nvar define;\n"
  "${body}\nreturn module.exports;\n})();\n")
