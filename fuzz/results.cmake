# The readers of the result utilities: the calculation index file, the
# calculation library byte stream and the CSVSAVE= subset file.
target_compile_options(results PRIVATE -fsanitize=fuzzer-no-link)
box_fuzz_target(calc_index results textinput platform)
box_fuzz_target(calc_library results textinput platform)
box_fuzz_target(csvsave_subset results textinput platform)
