# Read by CTest before the lists of tests (TEST_INCLUDE_FILES of the top
# directory): every test, wherever and however it is added, holds one test
# slot of type "wine" while it runs. scripts/test.sh offers as many slots
# as it runs tests at once, each a Wine prefix and a display of its own
# (scripts/with-test-slots.sh); cmake/wine-run.sh runs the test's programs
# in its slot. The arguments are passed on exactly, empty ones included.
function(add_test name)
    set(call "_add_test([==[${name}]==]")
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE 1 ${last})
        string(APPEND call " [==[${ARGV${i}}]==]")
    endforeach()
    cmake_language(EVAL CODE "${call})")
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "wine:1")
endfunction()
