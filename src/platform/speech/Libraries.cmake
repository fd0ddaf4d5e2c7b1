atrium_uses(atrium_speech espeak-ng)
