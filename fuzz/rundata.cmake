# The chamber-run data programs: run-file readers and the builder's list file.
foreach(lib krovsubs rundata)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
box_fuzz_target(run_krv krovsubs textinput platform)
box_fuzz_target(rkrov_list rundata krovsubs textinput platform)
box_fuzz_target(run_text krovsubs textinput platform)
box_fuzz_target(run_image krovsubs textinput platform)
