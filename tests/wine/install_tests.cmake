# The release archive, and installing it the ways its install text gives,
# checked with clients that never call ICInstall. The 64-bit tree runs these,
# since one install lays down both builds; the 32-bit tree's client is found
# beside it. The .inf and the setup program change the isolated prefix; the
# printed command lines run in fresh prefixes of their own.
add_executable(install_client install_client.cpp)
target_link_libraries(install_client PRIVATE wine_test_support)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(win32_tree ${CMAKE_BINARY_DIR}/../win32)
  add_test(NAME release_archive
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-dist.sh ${CMAKE_BINARY_DIR}/release-check)
  foreach(way inf setup text)
    add_test(NAME install_${way}
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-install.sh ${way} ${CMAKE_BINARY_DIR}/install-check-${way}
              ${win32_tree}/tests/wine/install_client.exe $<TARGET_FILE:install_client>)
    set_tests_properties(install_${way} PROPERTIES TIMEOUT 300)
  endforeach()
  set_tests_properties(install_inf install_setup PROPERTIES RESOURCE_LOCK wineprefix_isolated)
endif()
