# Read by CTest before the lists of tests (TEST_INCLUDE_FILES of the top
# directory): every test, wherever and however it is added, runs through
# cmake/hold-test-slot.sh, which holds one test slot while the test runs.
# scripts/test.sh offers as many slots as it runs tests at once, each a Wine
# prefix and a display of its own (scripts/with-test-slots.sh);
# cmake/wine-run.sh runs the test's programs in its slot. The arguments are
# passed on exactly, empty ones included.
set(_quorvin_hold_test_slot "${CMAKE_CURRENT_LIST_DIR}/hold-test-slot.sh")
function(add_test name)
    set(call "_add_test([==[${name}]==] [==[${_quorvin_hold_test_slot}]==]")
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE 1 ${last})
        string(APPEND call " [==[${ARGV${i}}]==]")
    endforeach()
    cmake_language(EVAL CODE "${call})")
endfunction()
