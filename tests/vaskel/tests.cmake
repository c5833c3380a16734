box_test_folder(vaskel vaskel lumping chemistry textinput platform)
if(TARGET test_vaskel)
  add_dependencies(test_vaskel VASKEL)
endif()
