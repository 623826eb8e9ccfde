# Writing the simulation file of a three-tank simulation.
if(TARGET reports_data)
  add_executable(bench_savecode ${CMAKE_CURRENT_LIST_DIR}/bench_savecode.cpp)
  target_link_libraries(bench_savecode PRIVATE reports_data benchmark::benchmark fendra_options)
  target_include_directories(bench_savecode PRIVATE ${FENDRA_SAMPLES_DIR})
endif()
