# Import libraries for the scanner maker's DLLs, made from our .def files.
set(VENDOR_LIBRARIES SLIB IMAGECTRL SOCRDLL IDCARD)
set(VENDOR_IMPORT_LIBS)
foreach(library IN LISTS VENDOR_LIBRARIES)
    set(def ${CMAKE_SOURCE_DIR}/vendor/${library}.def)
    set(implib ${CMAKE_BINARY_DIR}/lib/lib${library}-import.a)
    add_custom_command(OUTPUT ${implib}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
        COMMAND ${CMAKE_DLLTOOL} -d ${def} -D ${library}.DLL -l ${implib}
        DEPENDS ${def} VERBATIM)
    list(APPEND VENDOR_IMPORT_LIBS ${implib})
endforeach()
add_custom_target(vendor_import_libs DEPENDS ${VENDOR_IMPORT_LIBS})
add_library(vendor_imports INTERFACE)
add_dependencies(vendor_imports vendor_import_libs)
target_link_libraries(vendor_imports INTERFACE ${VENDOR_IMPORT_LIBS})
