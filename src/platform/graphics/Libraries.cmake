atrium_uses(atrium_graphics sdl2 epoxy freetype2 harfbuzz libpng libturbojpeg)
target_link_libraries(atrium_graphics PRIVATE astcenc)
set_source_files_properties(${folder}/ImageFiles.cpp PROPERTIES COMPILE_DEFINITIONS ASTCENC_DYNAMIC_LIBRARY)
