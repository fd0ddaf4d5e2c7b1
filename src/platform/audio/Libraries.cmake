atrium_uses(atrium_audio openal sdl2 speexdsp vorbisfile)
