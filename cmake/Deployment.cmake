# The settings of a deployment: the two pieces of the maintenance password, the web information
# service's base address and signing secret, the key those two are enciphered under, and the
# digits of the IP lookup password. The base address and the secret are enciphered here, at build
# time, so that neither stands in the executable as plain text.

set(PX3_MAINTENANCE_PASSWORD_LETTERS "PXWH" CACHE STRING
    "Maintenance password, first piece: four upper-case letters")
set(PX3_MAINTENANCE_PASSWORD_NUMBER "20261212" CACHE STRING
    "Maintenance password, second piece: a number of eight decimal digits")
set(PX3_WEB_SERVICE_BASE_ADDRESS "http://127.0.0.1:8965" CACHE STRING
    "Base address of the web information service: http://host[:port], no trailing /")
set(PX3_WEB_SIGNING_SECRET "t7Qm2Vx9Lp4Rk8Wz1Bn6Hs3Dj5Fg0Yc" CACHE STRING
    "Secret the web information requests are signed with")
set(PX3_WEB_CONSTANTS_KEY "LAMP" CACHE STRING
    "Four upper-case letters under which base address and secret are enciphered")
set(PX3_LOOKUP_PASSWORD_DIGITS "20481379" CACHE STRING
    "Eight decimal digits of the IP lookup password")

function(px3_require value pattern what)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: \"${value}\" does not fit")
  endif()
endfunction()

px3_require("${PX3_MAINTENANCE_PASSWORD_LETTERS}" "^[A-Z][A-Z][A-Z][A-Z]$"
  "PX3_MAINTENANCE_PASSWORD_LETTERS must be four upper-case letters")
px3_require("${PX3_MAINTENANCE_PASSWORD_NUMBER}" "^[1-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$"
  "PX3_MAINTENANCE_PASSWORD_NUMBER must be eight digits, the first not 0")
px3_require("${PX3_WEB_SERVICE_BASE_ADDRESS}" "^http://[^/\"\\\\]+$"
  "PX3_WEB_SERVICE_BASE_ADDRESS must be http://host[:port]")
px3_require("${PX3_WEB_SIGNING_SECRET}" "^[!#-~]+$"
  "PX3_WEB_SIGNING_SECRET must be printable ASCII without blanks or double quotes")
px3_require("${PX3_WEB_CONSTANTS_KEY}" "^[A-Z][A-Z][A-Z][A-Z]$"
  "PX3_WEB_CONSTANTS_KEY must be four upper-case letters")
px3_require("${PX3_LOOKUP_PASSWORD_DIGITS}" "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$"
  "PX3_LOOKUP_PASSWORD_DIGITS must be eight digits")

# Two upper-case hexadecimal digits of a byte value.
function(px3_hex_byte value out_var)
  math(EXPR hex "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" length)
  if(length EQUAL 1)
    set(hex "0${hex}")
  endif()
  string(TOUPPER "${hex}" hex)
  set(${out_var} "${hex}" PARENT_SCOPE)
endfunction()

# The program's text cipher, enciphering: a start byte (here taken from the text's hash, so that
# builds are repeatable), then for each byte b with the key byte k in turn
# s = ((s + b) mod 255) xor k, each s as two hexadecimal digits.
function(px3_encipher text key out_var)
  string(MD5 hash "${text}")
  string(SUBSTRING "${hash}" 0 2 start)
  math(EXPR s "0x${start}")
  px3_hex_byte(${s} result)
  string(HEX "${text}" text_hex)
  string(HEX "${key}" key_hex)
  string(LENGTH "${text_hex}" text_length)
  string(LENGTH "${key_hex}" key_length)
  set(k 0)
  set(position 0)
  while(position LESS text_length)
    string(SUBSTRING "${text_hex}" ${position} 2 byte)
    string(SUBSTRING "${key_hex}" ${k} 2 key_byte)
    math(EXPR s "((${s} + 0x${byte}) % 255) ^ 0x${key_byte}")
    px3_hex_byte(${s} pair)
    string(APPEND result "${pair}")
    math(EXPR position "${position} + 2")
    math(EXPR k "(${k} + 2) % ${key_length}")
  endwhile()
  set(${out_var} "${result}" PARENT_SCOPE)
endfunction()

px3_encipher("${PX3_WEB_SERVICE_BASE_ADDRESS}" "${PX3_WEB_CONSTANTS_KEY}"
  PX3_STORED_SERVICE_BASE_ADDRESS)
px3_encipher("${PX3_WEB_SIGNING_SECRET}" "${PX3_WEB_CONSTANTS_KEY}" PX3_STORED_SIGNING_SECRET)

set(PX3_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/deployment_constants.h.in
  ${PX3_GENERATED_DIR}/deployment/deployment_constants.h @ONLY)
