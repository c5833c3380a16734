# The lumping program's readers: run input, control file, parameter data sets,
# mixtures, SAROAD assignment file and emission blocks.
target_compile_options(lumping PRIVATE -fsanitize=fuzzer-no-link)
foreach(t lump_input lump_control lump_general lump_alkane lump_olefin lump_mixture lump_saroad lump_emit)
  box_fuzz_target(${t} lumping textinput platform)
endforeach()
