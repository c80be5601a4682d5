# Run by ctest (through a test include file) to turn a GoogleTest binary into one ctest test per
# test suite. Every process pays the embedded engine's start-up once — among it the ICU search
# of Firebird 3, which tries some 470 library names before it finds the system's ICU, about half a
# second — so a process per suite rather than per test takes a few minutes off the whole run,
# and more under the sanitizers. The tests of a suite share their process; each still works on
# its own copies of the databases.
function(zelvaro_write_suite_tests exe out workdir)
  execute_process(COMMAND "${exe}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${exe} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()
  get_filename_component(target "${exe}" NAME)
  set(content "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suite lines start at the left margin and end in a dot, maybe followed by "  # TypeParam = …".
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(suite MATCHES "^DISABLED_|/DISABLED_")
        continue()
      endif()
      set(name "${target}.${suite}")
      string(APPEND content
        "add_test([==[${name}]==] [==[${exe}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
        " FIXTURES_REQUIRED templates ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    endif()
  endforeach()
  file(WRITE "${out}" "${content}")
endfunction()
