# Windows resources for a program: program_resources(TARGET DESCRIPTION)
# gives it version information (the project's name and version, and
# DESCRIPTION) and the application manifest cmake/program.manifest, which
# asks asInvoker. Without a manifest Windows runs a 32-bit program as a
# legacy one, with UAC virtualization on: a write refused in a protected
# folder would go to a VirtualStore folder, and the program would report
# success for a file that is not where it says. MinGW-w64 embeds the manifest
# through the .rc; MSVC's linker makes a manifest of its own, so there the
# same file is a source of the program, which CMake merges into that
# one, whose own level is asInvoker too (/MANIFESTUAC).
function(program_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(program ${target})
  set(manifest_file ${PROJECT_SOURCE_DIR}/cmake/program.manifest)
  if(MSVC)
    set(manifest "// The manifest is the linker's: see cmake/resources.cmake.")
    target_sources(${target} PRIVATE ${manifest_file})
    target_link_options(${target} PRIVATE /MANIFEST:EMBED /MANIFESTUAC) # its default level: asInvoker
  else()
    set(manifest "1 24 \"${manifest_file}\" // CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(
    SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc
    APPEND
    PROPERTY OBJECT_DEPENDS ${manifest_file})
endfunction()
