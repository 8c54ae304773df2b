# Sanitizer and fuzzing builds. TAPDRIVE_SANITIZE takes a -fsanitize= list for every target
# (ON means address,undefined); TAPDRIVE_FUZZ builds the libFuzzer harnesses of tests/fuzz with
# clang, every library instrumented for coverage.

set(TAPDRIVE_SANITIZE "OFF" CACHE STRING
    "Sanitizers for every target: OFF, ON (address,undefined) or a -fsanitize= list")
option(TAPDRIVE_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)

if(TAPDRIVE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAPDRIVE_FUZZ needs clang: libFuzzer comes with it")
  endif()
  if(NOT TAPDRIVE_SANITIZE)
    set(TAPDRIVE_SANITIZE "address,undefined")
  endif()
  # Libraries get coverage hooks; only the harnesses link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(TAPDRIVE_SANITIZE)
  if(TAPDRIVE_SANITIZE STREQUAL "ON")
    set(TAPDRIVE_SANITIZE "address,undefined")
  endif()
  add_compile_options(-fsanitize=${TAPDRIVE_SANITIZE} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TAPDRIVE_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The standard library's own headers convert on purpose (hashing, random engines); the
    # conversion checks are for our code.
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitize-ignore.txt)
  endif()
  # Keeps the slowest automatic-player runs short under the sanitizers.
  add_compile_definitions(TAPDRIVE_SANITIZED=1)
endif()
