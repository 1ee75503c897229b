# Layers that the build enforces: a library sees only its own folder and the folders of the libraries it links.
#
# Every library gets an include root of its own under the build folder, holding links to just its folders; it
# passes that root on to whoever links it. A game file that names a window header therefore finds no such file,
# however the include is spelled, and the compiler says so. A CORE layer (the machine and what stands on it alone)
# finds cmake/core-includes first, whose windows.h stops the build.
function(vk_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "CORE" "" "FOLDERS;SOURCES;LINKS;PRIVATE_LINKS")
  add_library(${target} STATIC ${LAYER_SOURCES})
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(folder ${LAYER_FOLDERS})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  if(LAYER_CORE)
    target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/core-includes)
  endif()
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS} PRIVATE ${LAYER_PRIVATE_LINKS})
  if(VK_FUZZ_FLAGS)
    target_compile_options(${target} PRIVATE ${VK_FUZZ_FLAGS})
  endif()
endfunction()
