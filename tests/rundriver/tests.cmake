# ---- rundriver: SOVELK with stand-in children beside a copy of it, once with
# ---- the real lumping program, a delivered build and PIMAR (skipped while those
# ---- are not in the build); MURDA through its shell functions.
box_test_folder(rundriver drivers textinput platform)
if(TARGET test_rundriver)
  add_dependencies(test_rundriver SOVELK MURDA)
  foreach(program FENDRIL PIMAR QURN1)
    if(TARGET ${program})
      add_dependencies(test_rundriver ${program})
    endif()
  endforeach()
endif()
