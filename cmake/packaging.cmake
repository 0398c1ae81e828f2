# What a release holds (scripts/release): on Windows one folder of the
# programs, the README and the licences of what is linked in, which the script
# zips; on Linux a .deb made by CPack, both programs under /usr/bin and the
# licences under /usr/share/doc/zorcodeeditor.
if(WIN32)
  set(ZCE_DOC_DIR .)
  # Static MinGW-w64 runtime, winpthreads and libstdc++/libgcc, CLI11's headers.
  set(ZCE_LICENSES
    MinGW-w64 /usr/share/doc/mingw-w64-x86-64-dev/copyright
    GCC-runtime /usr/share/doc/gcc-mingw-w64-base/copyright
    CLI11 /usr/share/doc/libcli11-dev/copyright)
  # The Win32 window when the build has it, wherever it is defined.
  install(PROGRAMS "$<$<TARGET_EXISTS:zorcodeeditor>:$<TARGET_FILE:zorcodeeditor>>"
          DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  set(ZCE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zorcodeeditor)
  set(ZCE_LICENSES
    GCC-runtime /usr/share/doc/libstdc++6/copyright
    CLI11 /usr/share/doc/libcli11-dev/copyright)
  if(TARGET zorcodeeditor)
    list(APPEND ZCE_LICENSES Qt /usr/share/doc/libqt6core6/copyright)
  endif()
endif()

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${ZCE_DOC_DIR})
while(ZCE_LICENSES)
  list(POP_FRONT ZCE_LICENSES name path)
  if(EXISTS ${path})
    install(FILES ${path} DESTINATION ${ZCE_DOC_DIR}/licenses RENAME ${name}.txt)
  else()
    message(WARNING "${path} not found: the packages will lack the ${name} licence")
  endif()
endwhile()

if(WIN32)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorcodeeditor)
set(CPACK_PACKAGE_VENDOR ZorCodeEditor)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Module-system source from a game module's text files")
set(CPACK_PACKAGE_DESCRIPTION
  "Converts blocks of game operations between their numeric form (Text_Code)
and the module system's statements (Module_System_Code), and decompiles a
module folder into module_*.py sources: the command-line program zce and the
Qt window zorcodeeditor.")
set(ZCE_PACKAGE_MAINTAINER "ZorCodeEditor maintainers" CACHE STRING "Maintainer field of the .deb")
set(CPACK_PACKAGE_CONTACT ${ZCE_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES ON)
# The package's times come from SOURCE_DATE_EPOCH when it is set.
set(CPACK_DEBIAN_PACKAGE_NAME zorcodeeditor)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the libraries: Qt's platform plugins open the window, and the
# window's texts are Chinese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ZCE_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ZCE_DEB_ARCH)
  set(ZCE_DEB_ARCH amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZCE_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME zorcodeeditor_${PROJECT_VERSION}_${ZCE_DEB_ARCH}.deb)
include(CPack)
