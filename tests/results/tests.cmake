box_test_folder(results results textinput platform)
if(TARGET test_results)
  add_dependencies(test_results TALWIX BRENOX PIMAR TINY)
endif()
