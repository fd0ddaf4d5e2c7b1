atrium_uses(atrium_audio alsa openal sdl2 speexdsp vorbisfile vorbisenc vorbis ogg)
atrium_uses(audio_tests vorbisenc vorbis ogg)
