box_test_folder(lumping lumping textinput platform)
