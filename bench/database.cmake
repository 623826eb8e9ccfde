# The model database with 100,000 chemicals and 10,000 treatment plants: listing, look-ups and
# single-row changes.
if(TARGET plants_data)
  add_executable(bench_database ${CMAKE_CURRENT_LIST_DIR}/bench_database.cpp)
  target_link_libraries(bench_database PRIVATE plants_data benchmark::benchmark fendra_options)
endif()
