# Every include of src/ points down the layers of src/CMakeLists.txt, and each layer's include root
# links only the folders it may include (scripts/layers.py). The build refuses an include that
# points up only where a source of the layer compiles it; this also catches one in a header that
# no source of its own layer includes, or in a folder that is no layer.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/layers.py
                 --src ${PROJECT_SOURCE_DIR}/src --roots ${PROJECT_BINARY_DIR}/src/layers)
set_tests_properties(layers PROPERTIES LABELS layers)
