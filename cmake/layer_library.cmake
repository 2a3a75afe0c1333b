# One static library per layer folder. A layer's headers are reachable only through an include
# root of its own (a folder in the build tree holding one link to the layer's source folder, at
# the folder's path: figures/plot for "figures/plot/..." includes), and
# a library sees only its own root and those of the layers it links. So a file includes its own
# layer's headers and those of the layers below it; an include that runs up a layer, or sideways
# to a layer not linked, fails to compile.
#
#   ob_add_layer(<target> <folder> [PUBLIC <libs>...] [PRIVATE <libs>...])
#
# With OB_UNITY_BUILD (on unless the cache says otherwise) a layer compiles its sources in
# batches of eight, each batch one translation unit: the layers' headers are parsed a few times
# instead of once per file, which takes about two thirds off the layers' compile time. File-local
# names must then differ within a layer; turn it off to rebuild a single edited file alone.
#
# PUBLIC are the layers (and packages) the layer's headers include; PRIVATE those only its
# sources include.
function(ob_add_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "PUBLIC;PRIVATE")
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${OB_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
  set(root "${CMAKE_BINARY_DIR}/include_roots/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})
endfunction()
