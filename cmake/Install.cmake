# Installed as Linux programs are:
#   <prefix>/lib/mirel/mirel            the program
#   <prefix>/lib/mirel/libpeakra.so     its waveform library, which the program
#                                       loads from its own folder
#   <prefix>/bin/mirel                  a link to the program
#   <prefix>/share/applications/mirel.desktop
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/mirel.png
# The prefix is chosen at install time (cmake --install <build> --prefix <dir>),
# DESTDIR puts the whole tree below a staging folder.
include(GNUInstallDirs)
set(MIREL_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/mirel)

install(TARGETS mirel RUNTIME DESTINATION ${MIREL_INSTALL_PROGRAM_DIR})
install(TARGETS peakra LIBRARY DESTINATION ${MIREL_INSTALL_PROGRAM_DIR})

# The link is relative, so that the tree can move (DESTDIR, a relocated prefix).
# The program finds its folder through /proc/self/exe, which names the target.
file(RELATIVE_PATH mirel_link_target /${CMAKE_INSTALL_BINDIR} /${MIREL_INSTALL_PROGRAM_DIR}/mirel)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/mirel\")
  message(STATUS \"Installing: \${link} -> ${mirel_link_target}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK \"${mirel_link_target}\" \"\${link}\" SYMBOLIC)
")

install(FILES ${CMAKE_SOURCE_DIR}/desktop/mirel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB mirel_icon_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/desktop/icons/*x*)
foreach(dir ${mirel_icon_dirs})
  get_filename_component(size ${dir} NAME)
  install(FILES ${dir}/mirel.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
