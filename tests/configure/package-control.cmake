# What apt reads of a .deb: the architecture, the dependencies that
# dpkg-shlibdeps computed from the programs, and that they serve any
# architecture.
add_test(NAME package-control COMMAND ${DPKG_DEB} --field ${package}
  Architecture Depends Multi-Arch)
set_tests_properties(package-control PROPERTIES PASS_REGULAR_EXPRESSION
  "^Architecture: ${DEBIAN_ARCHITECTURE}\nDepends: libc6 \\(>= [0-9][0-9.]*\\)(, [a-z0-9.+-]+ \\(>= [0-9][0-9.]*\\))*\nMulti-Arch: foreign\n?$")
list(APPEND package_tests package-control)
