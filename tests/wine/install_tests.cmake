# The release archive, and installing it the ways its install text gives,
# checked with clients that never call ICInstall. The 64-bit tree runs these,
# since one install lays down both builds, with the 32-bit tree's DLL and
# client. Each runs in fresh prefixes of its own, the printed command lines
# of a 64-bit and of a 32-bit prefix apart, so that they run at once.
add_executable(install_client install_client.cpp)
target_link_libraries(install_client PRIVATE zodazi_options wine_test_support ntdll)
zodazi_release_header(install_client)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZODAZI_WIN32_DLL "" CACHE FILEPATH "The 32-bit tree's zodazi.dll, packed into the release archive")
  set(ZODAZI_WIN32_INSTALL_CLIENT "" CACHE FILEPATH "The 32-bit tree's tests/wine/install_client.exe")
  set(ZODAZI_WIN32_CHECK "" CACHE FILEPATH "The 32-bit tree's check/zodazi-check.exe, packed into the release archive")
  set(ZODAZI_WIN32_REGISTER "" CACHE FILEPATH
      "The 32-bit tree's setup/zodazi-register.exe, packed into the release archive and the setup program")
  set(ZODAZI_WIN32_UNINSTALL "" CACHE FILEPATH "The 32-bit tree's setup/uninstall.exe, packed into the setup program")
  add_test(NAME release_archive
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/check-dist.sh ${CMAKE_BINARY_DIR}/release-check)
  foreach(way inf setup text64 text32 setup-failures inf-failures)
    add_test(NAME install_${way}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/check-install.sh ${way} ${CMAKE_BINARY_DIR}/install-check-${way}
              "${ZODAZI_WIN32_INSTALL_CLIENT}" $<TARGET_FILE:install_client>)
    set_tests_properties(install_${way} PROPERTIES TIMEOUT 600)
  endforeach()
  # The programs scripts/dist.sh packs: this tree's and the 32-bit tree's.
  set_tests_properties(release_archive install_inf install_setup install_text64 install_text32
    install_setup-failures install_inf-failures PROPERTIES
    ENVIRONMENT "ZODAZI_WIN32_DLL=${ZODAZI_WIN32_DLL};ZODAZI_WIN64_DLL=$<TARGET_FILE:zodazi>;ZODAZI_WIN32_CHECK=${ZODAZI_WIN32_CHECK};ZODAZI_WIN64_CHECK=$<TARGET_FILE:zodazi_check>;ZODAZI_WIN32_REGISTER=${ZODAZI_WIN32_REGISTER};ZODAZI_WIN64_REGISTER=$<TARGET_FILE:zodazi_register>;ZODAZI_WIN32_UNINSTALL=${ZODAZI_WIN32_UNINSTALL}")
endif()
