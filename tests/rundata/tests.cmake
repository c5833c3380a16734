box_test_folder(rundata rundata krovsubs textinput platform)
if(TARGET test_rundata)
  add_dependencies(test_rundata RKROV KROVCONV)
endif()
