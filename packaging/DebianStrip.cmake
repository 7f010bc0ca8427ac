# Run by cpack on the staged files before it packs them: what Debian's
# dh_strip takes out of a program besides its symbols, the compilers' notes
# in .comment and .note.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_ROTATE3D_STRIP}" --remove-section=.comment --remove-section=.note "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
