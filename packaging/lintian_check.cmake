# Makes the Debian package of a build folder and runs lintian on it: any error or warning fails,
# and every tag lintian prints, information included, is shown.
#   cmake -DCPACK=cpack -DLINTIAN=lintian -DCONFIG=BUILD/CPackConfig.cmake -DOUT=folder
#         -P lintian_check.cmake

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${OUT}
    RESULT_VARIABLE packed OUTPUT_VARIABLE pack_out ERROR_VARIABLE pack_out)
if(NOT packed EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${pack_out}")
endif()
file(GLOB packages ${OUT}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages in ${OUT}:\n${pack_out}")
endif()

execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --tag-display-limit 0
                        ${packages}
    RESULT_VARIABLE checked OUTPUT_VARIABLE tags ERROR_VARIABLE lintian_err)
message("${tags}")
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "lintian found errors or warnings (status ${checked}):\n${lintian_err}")
endif()
file(REMOVE_RECURSE ${OUT})
