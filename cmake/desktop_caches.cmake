# The desktop's caches of file types and application entries under DATADIR, brought
# up to date after an install or an uninstall. Best effort: a machine without the
# tools has no desktop to tell.
function(pellox_refresh_desktop_caches datadir)
  find_program(update_mime update-mime-database)
  if(update_mime AND IS_DIRECTORY "${datadir}/mime/packages")
    execute_process(COMMAND ${update_mime} "${datadir}/mime" OUTPUT_QUIET ERROR_QUIET)
  endif()
  find_program(update_desktop update-desktop-database)
  if(update_desktop AND IS_DIRECTORY "${datadir}/applications")
    execute_process(COMMAND ${update_desktop} -q "${datadir}/applications" OUTPUT_QUIET
                    ERROR_QUIET)
  endif()
endfunction()
