# The random-action test's driver, shared by the test (tests/) and the long runs of
# bench/monkey.sh (bench/): whichever comes first defines it.
if(NOT TARGET rv38_monkey)
  add_library(rv38_monkey STATIC
    ${CMAKE_CURRENT_LIST_DIR}/actions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/invariants.cpp
    ${CMAKE_CURRENT_LIST_DIR}/monkey_driver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shrinker.cpp
  )
  target_include_directories(rv38_monkey PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(rv38_monkey PUBLIC rv38ui Qt6::Test)
  add_dependencies(rv38_monkey rv38-radio-sim rv38-default-document rv38-pictures)
endif()
