# VASKEL's assignment control file.
target_compile_options(vaskel PRIVATE -fsanitize=fuzzer-no-link)
box_fuzz_target(vaskel vaskel lumping chemistry textinput platform)
