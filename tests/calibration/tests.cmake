box_test_folder(calibration calibration lumping textinput platform)
add_dependencies(test_calibration GDORVAN DORVAN)
