# The calibration programs' readers.
foreach(lib calibration)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
box_fuzz_target(gc_calibration calibration lumping textinput platform)
box_fuzz_target(gc_listing calibration lumping textinput platform)
box_fuzz_target(nox_calibration calibration lumping textinput platform)
