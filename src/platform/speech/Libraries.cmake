atrium_uses(atrium_speech espeak-ng sphinxbase libavcodec libavutil)
# Debian's pocketsphinx.pc names a folder that does not exist, so the library is found by hand.
find_path(POCKETSPHINX_INCLUDE pocketsphinx.h PATH_SUFFIXES pocketsphinx REQUIRED)
find_library(POCKETSPHINX_LIBRARY pocketsphinx REQUIRED)
target_include_directories(atrium_speech SYSTEM PRIVATE ${POCKETSPHINX_INCLUDE})
target_link_libraries(atrium_speech PRIVATE ${POCKETSPHINX_LIBRARY})
