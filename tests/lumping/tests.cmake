box_test_folder(lumping lumping chemistry textinput platform)
if(TARGET test_lumping)
  # The spectral tests read TINY's model file from build/bin.
  add_dependencies(test_lumping FENDRIL mech_TINY)
endif()
