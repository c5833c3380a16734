box_test_folder(lumping lumping chemistry textinput platform)
if(TARGET test_lumping)
  # The spectral tests read the model files of TINY and the delivered builds from build/bin.
  add_dependencies(test_lumping FENDRIL mech_TINY mech_QURN1 mech_QURN mech_QURN01 mech_VESTORA)
endif()
