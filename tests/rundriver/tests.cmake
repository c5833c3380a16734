# ---- rundriver: SOVELK with stand-in children beside a copy of it, and with
# ---- the real lumping programs, delivered builds and PIMAR; MURDA through its
# ---- shell functions.
box_test_folder(rundriver drivers textinput platform)
if(TARGET test_rundriver)
  add_dependencies(test_rundriver SOVELK MURDA FENDRIL VASKEL PIMAR QURN1 QURN)
endif()
