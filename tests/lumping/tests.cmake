box_test_folder(lumping lumping chemistry textinput platform)
if(TARGET test_lumping)
  # The spectral tests read the model files of TINY and the delivered builds from build/bin.
  add_dependencies(test_lumping FENDRIL mech_TINY_generated mech_QURN1_generated mech_QURN_generated mech_QURN01_generated
                  mech_VESTORA_generated)
endif()
