# Run by cpack's External generator on the staged install: packs it as
# one folder named after the package, with GNU tar and gzip as
# reproducible builds do, so that the archive is the same at every build
# whatever the umask, owner or order of the files: entries in name order,
# owned by root, dated by the release, 0755 for folders and programs and
# 0644 for the rest.
find_program(TAR tar REQUIRED)
find_program(GZIP gzip REQUIRED)
set(archive ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.tar.gz)
execute_process(
  COMMAND ${TAR} --create --format=gnu --sort=name
    --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX
    --mtime=@${CPACK_DIALOGOS_SOURCE_DATE_EPOCH}
    "--transform=s,^\\.,${CPACK_PACKAGE_FILE_NAME},"
    --directory=${CPACK_TEMPORARY_DIRECTORY} .
  COMMAND ${GZIP} -9n
  OUTPUT_FILE ${archive}
  COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${archive})
