atrium_uses(atrium_audio openal sdl2 speexdsp vorbisfile)
atrium_uses(audio_tests vorbisenc vorbis ogg)
