# Writes a manual page from what a program prints for --help and --version, the help text kept
# line for line, so the page follows the program whatever its help says.
#   cmake -DPROGRAM=path -DNAME=varnel-cli -DSUMMARY=text -DDESCRIPTION=text -DOUTPUT=file.1
#         [-DUSAGE=text] [-DSEE_ALSO=page,page...] -P help_to_man.cmake
# USAGE introduces the help text (by default: the verbs and their arguments); SEE_ALSO names the
# section-1 pages of a SEE ALSO section.

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE help_status)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version
    RESULT_VARIABLE version_status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT help_status EQUAL 0 OR NOT version_status EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help or --version failed")
endif()

# Text for roff: backslashes and hyphens escaped, a leading dot or quote kept as text.
function(roff_text out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
roff_text(name_text "${NAME}")
roff_text(summary_text "${SUMMARY}")
roff_text(description_text "${DESCRIPTION}")
roff_text(help_text "${help}")
if(DEFINED USAGE)
    roff_text(usage_text "${USAGE}")
else()
    set(usage_text "The verbs and their arguments, as \\fB${name_text} help\\fR prints them:")
endif()
set(see_also "")
string(REPLACE "," ";" see_also_pages "${SEE_ALSO}")
foreach(page ${see_also_pages})
    roff_text(page_text "${page}")
    if(see_also STREQUAL "")
        set(see_also ".SH SEE ALSO\n")
    else()
        string(APPEND see_also ",\n")
    endif()
    string(APPEND see_also "\\fB${page_text}\\fR(1)")
endforeach()
if(NOT see_also STREQUAL "")
    string(APPEND see_also "\n")
endif()
string(REGEX REPLACE "\n$" "" help_text "${help_text}")

file(WRITE ${OUTPUT}
".TH ${title} 1 \"\" \"${version}\" \"User Commands\"
.SH NAME
${name_text} \\- ${summary_text}
.SH DESCRIPTION
${description_text}
.SH USAGE
${usage_text}
.PP
.nf
${help_text}
.fi
${see_also}")
