# The toolkit as an installed library: the modules' headers under
# include/brood/, their static libraries under lib/brood/, and a CMake
# package in lib/cmake/brood/ whose one target, brood::brood, links every
# module and what they stand on (Tcl/Tk, BLT, HDF5, libffi, libpng, X11).
# A model in a folder of its own then builds with
#   find_package(brood REQUIRED)
#   target_link_libraries(mymodel PRIVATE brood::brood)

# Where an installation keeps its data, fixed here as a configuration step
# fixes it: an installed program reads its archive from
# <datarootdir>/brood/<program>/, ${prefix} standing for the toolkit's home
# that BROODHOME names at run time; a home found from the program holds it
# in the same folder below it.
include(GNUInstallDirs)
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATAROOTDIR}")
  set(brood_datarootdir "${CMAKE_INSTALL_DATAROOTDIR}")
  set(brood_datarootdir_in_home share)
else()
  set(brood_datarootdir "\${prefix}/${CMAKE_INSTALL_DATAROOTDIR}")
  set(brood_datarootdir_in_home "${CMAKE_INSTALL_DATAROOTDIR}")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/configured/defobj/install_dirs.h @ONLY CONTENT [[
// Made by the build's configuration: the installation's data root.
#pragma once
#define BROOD_DATAROOTDIR "@brood_datarootdir@"
#define BROOD_DATAROOTDIR_IN_HOME "@brood_datarootdir_in_home@"
]])
target_include_directories(defobj PRIVATE ${PROJECT_BINARY_DIR}/configured)

set(brood_libraries runtime misc defobj collections objectbase activity random space simtools
  tclobjc voduva simtoolsgui spacegui analysis startup)
add_library(brood INTERFACE)
target_link_libraries(brood INTERFACE ${brood_libraries})
target_compile_features(brood INTERFACE cxx_std_20)
# A model's debug information as the toolkit's own build keeps it: line
# tables in the default build type, and every section compressed. Its
# program would otherwise hold the toolkit's sections uncompressed, at
# three times the size.
target_compile_options(brood INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1> $<$<CONFIG:RelWithDebInfo,Debug>:-gz>)
target_link_options(brood INTERFACE $<$<CONFIG:RelWithDebInfo,Debug>:-gz>)
# Libraries built with the sanitizers need their runtimes in the program.
if(BROOD_SANITIZE)
  target_link_options(brood INTERFACE -fsanitize=address,undefined)
endif()

# The system libraries are named by the paths found here; the package finds
# the HDF5 of pkg-config again when that is where it came from.
install(TARGETS brood ${brood_libraries} brood_hdf5 brood_tcl brood_tk EXPORT broodTargets
  ARCHIVE DESTINATION lib/brood)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION include/brood FILES_MATCHING PATTERN "*.h")
install(EXPORT broodTargets NAMESPACE brood:: DESTINATION lib/cmake/brood)
if(HDF5_FOUND)
  set(brood_hdf5_from_pkg_config OFF)
else()
  set(brood_hdf5_from_pkg_config ON)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/brood-config.cmake.in ${PROJECT_BINARY_DIR}/brood-config.cmake @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/brood-config.cmake DESTINATION lib/cmake/brood)

# Inside the tree, a model folder added with add_subdirectory finds the
# toolkit's own targets by the same find_package(brood REQUIRED).
add_library(brood::brood ALIAS brood)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/brood-config.cmake "")
