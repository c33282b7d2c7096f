if(KORVANE_SANITIZE)
  # The sanitizer build is the tested one. -O1 runs the tests about twice as
  # fast as -O0 and line tables are all a sanitizer's report needs; full debug
  # information made every test program over 150 MB and its link slow.
  # The test programs' own sources (the targets whose KORVANE_TEST_CODE is
  # set) are compiled at -O0: the time of a test goes to the libraries it
  # calls, compiled at -O1, while the optimiser took two thirds of the
  # compile of a test batch.
  target_compile_options(korvane_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    $<IF:$<BOOL:$<TARGET_PROPERTY:KORVANE_TEST_CODE>>,-O0,-O1> -gline-tables-only)
  target_link_options(korvane_options INTERFACE -fsanitize=address,undefined)
endif()

# The thread build: the tests whose threads read one game state at once.
if(KORVANE_TSAN)
  if(KORVANE_SANITIZE)
    message(FATAL_ERROR "KORVANE_TSAN and KORVANE_SANITIZE cannot be built together")
  endif()
  target_compile_options(korvane_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -O1 -gline-tables-only)
  target_link_options(korvane_options INTERFACE -fsanitize=thread)
endif()
