# resources.py's cases, in the cross build for Windows: each a small program
# whose resources are made from copies of cmake/program.rc.in and
# cmake/program.manifest with one text replaced, and the one line the check
# must print for it: a finding, and status 1; or, for a manifest right in
# another form, what it prints of a program that passes, and status 0. Each
# program's OriginalFilename is its own file name, NAME.exe.
#   resource_case(NAME rc|manifest TEXT REPLACEMENT LINE)
set(resource_cases ${CMAKE_CURRENT_BINARY_DIR}/resource-cases)
file(WRITE ${resource_cases}/main.cpp "int main() {}\n")
function(resource_case name file text replacement line)
  file(READ ${PROJECT_SOURCE_DIR}/cmake/program.rc.in rc)
  file(READ ${PROJECT_SOURCE_DIR}/cmake/program.manifest manifest)
  string(FIND "${${file}}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "resource case ${name}: cmake/program.${file} does not hold: ${text}")
  endif()
  string(REPLACE "${text}" "${replacement}" ${file} "${${file}}")
  set(dir ${resource_cases}/${name})
  file(WRITE ${dir}/program.manifest "${manifest}")
  set(program ${name})
  set(description "A case of the resources check")
  set(manifest "1 24 \"${dir}/program.manifest\"")
  string(CONFIGURE "${rc}" rc @ONLY)
  file(WRITE ${dir}/${name}.rc "${rc}")
  add_executable(resource_case_${name} ${resource_cases}/main.cpp ${dir}/${name}.rc)
  set_target_properties(resource_case_${name} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${dir})
  set(status 1)
  if(line MATCHES "^manifest asInvoker")
    set(status 0)
  endif()
  add_test(NAME resources/${name}
           COMMAND ${CMAKE_COMMAND} -DPYTHON=${DEBIAN_PYTHON3} -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/windows/resources.py
                   -DNAME=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -DPROGRAM=$<TARGET_FILE:resource_case_${name}>
                   "-DOUTPUT=$<TARGET_FILE:resource_case_${name}>: ${line}" -DSTATUS=${status}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/expect.cmake)
  set_tests_properties(resources/${name} PROPERTIES LABELS windows)
endfunction()

set(version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(level [[<requestedExecutionLevel level="asInvoker" uiAccess="false"/>]])
set(assembly [[<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">]])
resource_case(
  amd64 manifest "${assembly}"
  "${assembly}<assemblyIdentity type=\"win32\" name=\"filestreams\" version=\"${version}.0\" processorArchitecture=\"amd64\"/>"
  "the manifest's assemblyIdentity has processorArchitecture amd64, not x86")
resource_case(
  two_levels manifest "${level}" "${level}${level}"
  "the manifest has 2 requestedExecutionLevel, 2 of them in asm.v3's trustInfo/security/requestedPrivileges, not one")
resource_case(
  level_elsewhere manifest "<security>" "<security>${level}"
  "the manifest has 2 requestedExecutionLevel, 1 of them in asm.v3's trustInfo/security/requestedPrivileges, not one")
resource_case(
  administrator manifest [[level="asInvoker"]] [[level="requireAdministrator"]]
  "the manifest asks level requireAdministrator, uiAccess false, not asInvoker, uiAccess false")
resource_case(
  product_version rc "PRODUCTVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0"
  "PRODUCTVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,1"
  "PRODUCTVERSION is ${version}.1, not ${version}.0")
resource_case(
  file_version rc "FILEVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0"
  "FILEVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,9,0" "FILEVERSION is ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.9.0, not ${version}.0")
resource_case(product_name rc [["ProductName", "@PROJECT_NAME@"]] [["ProductName", "other"]]
              "ProductName is 'other', not '${PROJECT_NAME}'")
resource_case(original_filename rc [["OriginalFilename", "@program@.exe"]] [["OriginalFilename", "other.exe"]]
              "OriginalFilename is 'other.exe', not 'original_filename.exe'")
# The same manifest, its asm.v3 part under a prefix, and its identity x86.
resource_case(
  prefixed manifest
  [[<trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>]]
  [[<assemblyIdentity type="win32" name="filestreams" version="1.0.0.0" processorArchitecture="x86"/>
  <asmv3:trustInfo xmlns:asmv3="urn:schemas-microsoft-com:asm.v3">
    <asmv3:security>
      <asmv3:requestedPrivileges>
        <asmv3:requestedExecutionLevel level="asInvoker" uiAccess="false"/>
      </asmv3:requestedPrivileges>
    </asmv3:security>
  </asmv3:trustInfo>]]
  "manifest asInvoker, Windows 7 to 11, ${PROJECT_NAME} ${PROJECT_VERSION}, 'A case of the resources check'")
