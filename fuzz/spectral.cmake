# The lumping program's spectral readers.
target_compile_options(lumping PRIVATE -fsanitize=fuzzer-no-link)
box_fuzz_target(vsd lumping chemistry textinput platform)
box_fuzz_target(sdadj lumping chemistry textinput platform)
add_dependencies(fuzz_vsd mech_TINY)
