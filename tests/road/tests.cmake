box_test_folder(road platform)
if(TARGET test_road)
  add_dependencies(test_road KROVCONV RKROV SOVELK FENDRIL QURN QURN1 QURN01 VESTORA PIMAR TALWIX BRENOX)
endif()
