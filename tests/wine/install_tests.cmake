# The release folder installed with the platform's own INF installer, then
# used by clients that never call ICInstall, then uninstalled. The 64-bit tree
# runs it, since one install lays down both builds; the 32-bit tree's client is
# found beside it.
add_executable(install_client install_client.cpp)
target_link_libraries(install_client PRIVATE wine_test_support)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(win32_tree ${CMAKE_BINARY_DIR}/../win32)
  add_test(NAME release_archive
    COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-dist.sh ${CMAKE_BINARY_DIR}/release-check)
  add_test(NAME install_uninstall
    COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-install.sh ${CMAKE_BINARY_DIR}/install-check
            ${win32_tree}/tests/wine/install_client.exe $<TARGET_FILE:install_client>)
  set_tests_properties(install_uninstall PROPERTIES RESOURCE_LOCK wineprefix_isolated TIMEOUT 300)
endif()

# Playback in a real window on a virtual screen, in the isolated prefix:
# it needs a wineserver that runs on that screen.
add_executable(playback_window playback_window.cpp)
target_link_libraries(playback_window PRIVATE wine_test_support)
add_test(NAME playback_window
  COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-playback.sh $<TARGET_FILE:playback_window>
          ${CMAKE_BINARY_DIR}/zodazi.dll ${CMAKE_BINARY_DIR}/playback-check)
set_tests_properties(playback_window PROPERTIES RESOURCE_LOCK wineprefix_isolated TIMEOUT 120)
