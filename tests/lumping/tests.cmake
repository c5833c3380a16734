box_test_folder(lumping lumping textinput platform)
if(TARGET test_lumping)
  add_dependencies(test_lumping FENDRIL)
endif()
